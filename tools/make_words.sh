#!/usr/bin/env bash
# Regenerates the bundled dictionary `words` and its licence file `words.LICENSE` from
# Debian's scowl word lists:
# - the common words only: list levels 10 to 50, the size of Debian's own system word lists;
# - every spelling a player may type: the lists common to all English (english) and the
#   American, British and Canadian ones, so that both COLOR and COLOUR are words;
# - entries made only of lower-case a-z (no proper names, abbreviations, contractions or
#   possessives), 2 to 9 letters;
# - without the slurs and obscenities of tools/denied_words.txt and their inflections, and with only the
#   two-letter words of tools/two_letter_words.txt (each file says what belongs in it);
# - upper-cased, sorted in byte order, without duplicates.
# The same scowl package always gives the same files.
#
# Usage: tools/make_words.sh           writes words and words.LICENSE
#        tools/make_words.sh --check   only tells whether they are what the lists give
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

if ! dpkg -s scowl >/dev/null 2>&1; then
  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y scowl
fi
lists=/usr/share/dict/scowl
levels="10 20 35 40 50"
variants="english american british canadian"
denied=tools/denied_words.txt
two_letter=tools/two_letter_words.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The entries of one of our word files: comments and blank lines dropped. Anything but a
# lower-case word is refused, so a typing slip cannot go unnoticed.
entries() {
  local bad
  bad=$(sed -e 's/#.*//' "$1" | grep -v '^[[:space:]]*$' | grep -Ev '^[a-z]+$' || true)
  if [ -n "$bad" ]; then
    echo "$1: not a lower-case word: $bad" >&2
    exit 1
  fi
  sed -e 's/#.*//' "$1" | grep -E '^[a-z]+$' | sort -u
}

# Each word of the input with its inflections by the fixed endings that denied_words.txt
# describes, as "inflection word" lines.
inflect() {
  awk '{
    w = $0
    n = length(w)
    last = substr(w, n, 1)
    stem = substr(w, 1, n - 1)
    print w "s", w
    print w "es", w
    print w "ed", w
    print w "ing", w
    if (last !~ /[aeiouy]/) {
      print w last "ed", w
      print w last "ing", w
    }
    if (last == "e") {
      print w "d", w
      print stem "ing", w
    }
    if (last == "y") {
      print stem "ies", w
      print stem "ied", w
    }
  }'
}

for variant in $variants; do
  for level in $levels; do
    file="$lists/$variant-words.$level"
    [ -r "$file" ] || {
      echo "missing word list $file" >&2
      exit 1
    }
    cat "$file"
  done
done | grep -E '^[a-z]{2,9}$' | sort -u >"$work/all"

entries "$denied" >"$work/denied"
entries "$two_letter" >"$work/two_letter"

# The inflections of denied words that the lists hold, and the words that could stay.
inflect <"$work/denied" | cut -d' ' -f1 | sort -u | comm -12 - "$work/all" >"$work/denied_forms"
sort -u "$work/denied" "$work/denied_forms" | comm -23 "$work/all" - >"$work/staying"
# A denied word's inflection is spared when a staying word inflects to it too.
inflect <"$work/staying" | cut -d' ' -f1 | sort -u >"$work/staying_forms"
comm -23 "$work/denied_forms" "$work/staying_forms" | sort -u - "$work/denied" >"$work/removed"

comm -23 "$work/all" "$work/removed" >"$work/kept"
{
  grep -Ev '^[a-z]{2}$' "$work/kept" || true
  grep -E '^[a-z]{2}$' "$work/kept" | comm -12 - "$work/two_letter"
} | tr 'a-z' 'A-Z' | sort -u >"$work/words"
cp /usr/share/doc/scowl/copyright "$work/words.LICENSE"

version=$(dpkg-query -W -f='${Version}' scowl)
count=$(wc -l <"$work/words")
if $check; then
  status=0
  for name in words words.LICENSE; do
    if ! cmp -s "$work/$name" "$name"; then
      echo "$name differs from what scowl $version gives; run tools/make_words.sh" >&2
      diff "$name" "$work/$name" | head -20 >&2 || true
      status=1
    fi
  done
  [ $status -eq 0 ] && echo "words: $count words, as scowl $version gives them"
  exit $status
fi
cp "$work/words" words
cp "$work/words.LICENSE" words.LICENSE
echo "words: $count words from scowl $version: $(wc -l <"$work/all") entries in the lists," \
  "$(comm -12 "$work/all" "$work/removed" | wc -l) removed as slurs or obscenities, $(grep -cE '^[a-z]{2}$' "$work/kept") of two letters of which" \
  "$(grep -cE '^[A-Z]{2}$' "$work/words") kept"
