#!/usr/bin/env bash
# Regenerates the bundled dictionary `words` and its licence file `words.LICENSE` from
# Debian's scowl word lists:
# - the common words only: list levels 10 to 50, the size of Debian's own system word lists;
# - every common spelling a player may type: the lists common to all English (english), the
#   American, British and Canadian ones, and their variant lists of levels 1 and 2 (variant,
#   british_variant, canadian_variant: common and less common other spellings and forms,
#   such as DONUT, YOGHURT, FOETUS, DWARVES, SNUCK), so that COLOR and COLOUR, DOUGHNUT and
#   DONUT are all words. Not read: the variant lists of level 3, whose spellings are rare,
#   and the Australian lists, whose extra entries are regional words (ARVO, BOGAN), not
#   spellings;
# - entries made only of lower-case a-z (no proper names, abbreviations, contractions or
#   possessives), 2 to 9 letters;
# - without the slurs and obscenities of tools/denied_words.txt and their inflections, the
#   letter names of tools/letter_names.txt, and the entries that are no word on their own
#   (tools/phrase_fragments.txt, informal_spellings.txt, internet_slang.txt,
#   function_word_plurals.txt, adjective_forms.txt); with only the two-letter words of
#   tools/two_letter_words.txt. Each of those files says at its head what belongs in it;
# - upper-cased, sorted in byte order, without duplicates.
# The same scowl package always gives the same files. This script never installs anything:
# without scowl's lists it says so and exits with status 3.
#
# Usage: tools/make_words.sh              writes words and words.LICENSE
#        tools/make_words.sh --check      only tells whether they are what the lists give
#        tools/make_words.sh --review DIR writes to DIR the lists of entries to review, with
#                                         the help of WordNet (Debian's wordnet-base); the
#                                         decisions themselves live in the files of tools/
# SCOWL_LISTS and SCOWL_LICENSE name other word lists and licence than the installed ones
# (/usr/share/dict/scowl, /usr/share/doc/scowl/copyright), and WORDNET another WordNet.
set -euo pipefail
export LC_ALL=C

mode="write"
review_dir=
case "$#:${1:-}" in
  0:) ;;
  1:--check) mode=check ;;
  # DIR is taken from where the script was called, before it moves to the source tree.
  2:--review) mode=review review_dir=$(realpath -m -- "$2") ;;
  *)
    echo "usage: $0 [--check | --review DIR]" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."

lists=${SCOWL_LISTS:-/usr/share/dict/scowl}
licence=${SCOWL_LICENSE:-/usr/share/doc/scowl/copyright}
wordnet=${WORDNET:-/usr/share/wordnet}
levels="10 20 35 40 50"
variants="english american british canadian variant_1 variant_2 british_variant_1
  british_variant_2 canadian_variant_1 canadian_variant_2"
denied=tools/denied_words.txt
two_letter=tools/two_letter_words.txt
letter_names=tools/letter_names.txt
# The entries that are no word on their own, one file for each kind.
non_words="phrase_fragments informal_spellings internet_slang function_word_plurals adjective_forms"

if [ ! -d "$lists" ] || [ ! -r "$licence" ]; then
  echo "scowl's word lists are not installed (no $lists or $licence): install the Debian" \
    "package scowl (apt-get install scowl), then run $0 again" >&2
  exit 3
fi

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
  sed -e 's/#.*//' "$1" | { grep -E '^[a-z]+$' || true; } | sort -u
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
    print w "z", w
    if (last ~ /[sxz]/) {
      print w last "es", w
    }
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
done | { grep -E '^[a-z]{2,9}$' || true; } | sort -u >"$work/all"

entries "$denied" >"$work/denied"
entries "$two_letter" >"$work/two_letter"
entries "$letter_names" >"$work/letter_names"
: >"$work/non_words"
for kind in $non_words; do
  entries "tools/$kind.txt" >"$work/$kind"
  sort -u "$work/non_words" "$work/$kind" -o "$work/non_words"
done

# The inflections of denied words that the lists hold, and the words that could stay.
inflect <"$work/denied" | cut -d' ' -f1 | sort -u | comm -12 - "$work/all" >"$work/denied_forms"
sort -u "$work/denied" "$work/denied_forms" | comm -23 "$work/all" - >"$work/staying"
# A denied word's inflection is spared when a staying word inflects to it too.
inflect <"$work/staying" | cut -d' ' -f1 | sort -u >"$work/staying_forms"
comm -23 "$work/denied_forms" "$work/staying_forms" | sort -u - "$work/denied" >"$work/denied_all"
sort -u "$work/denied_all" "$work/letter_names" "$work/non_words" >"$work/removed"

comm -23 "$work/all" "$work/removed" >"$work/kept"
{
  grep -Ev '^[a-z]{2}$' "$work/kept" || true
  grep -E '^[a-z]{2}$' "$work/kept" | comm -12 - "$work/two_letter"
} | tr 'a-z' 'A-Z' | sort -u >"$work/words"
cp "$licence" "$work/words.LICENSE"

# An entry of a decision file that the lists do not hold is a slip or a decision gone stale.
for kind in letter_names $non_words; do
  stale=$(comm -23 "$work/$kind" "$work/all" | tr '\n' ' ')
  [ -z "$stale" ] || echo "tools/$kind.txt: not in the word lists: $stale" >&2
done

version=$(dpkg-query -W -f='${Version}' scowl 2>/dev/null || echo "(version unknown)")
count=$(wc -l <"$work/words")

# The review lists, written to DIR; see the usage above.
review() {
  mkdir -p "$review_dir"
  for file in index.noun index.verb index.adj index.adv noun.exc verb.exc adj.exc adv.exc; do
    [ -r "$wordnet/$file" ] || {
      echo "the review needs WordNet, which is not installed (no $wordnet/$file): install the" \
        "Debian package wordnet-base (apt-get install wordnet-base), then run $0 --review again" >&2
      exit 3
    }
  done
  tr 'A-Z' 'a-z' <"$work/words" >"$work/kept_words"
  # Pronouns, determiners, prepositions, conjunctions, auxiliaries and interjections, which
  # WordNet leaves out.
  cat >"$work/function_words" <<'EOF'
a about above across after against ago ah aha ahem ahoy alas all along although am amid
amidst among amongst an and another any anybody anyone anything are around as at aught
be been before behind being below beneath beside besides between beyond both but by bye
can cannot could despite did do does doing done down during each either eh er et
every everybody everyone everything except few for from goodbye ha hah he hello her hers
herself hey hi him himself his hm hmm ho how however huh hurrah hurray i if in inside into
is it its itself lest like many may me might mine more most much must my myself
near neither no nobody none nor not nothing now of off oh ok okay on once one onto or other
others ouch ought our ours ourselves out outside over past per plus since so some somebody
someone something such than that the thee their theirs them themselves then there these
they thine this those thou though through throughout thy till to toward towards uh um
under underneath unless unlike until unto up upon us via was we were what whatever when
whenever where wherever whether which whichever while who whoever whom whomever whose why
will with within without would ye yea yeah yes yet yo you your yours yourself yourselves
EOF
  # A word is known to WordNet as a lemma, as a listed irregular form, or by WordNet's own
  # rules of inflection from a lemma; one known only as the -ER or -EST of an adjective is
  # listed apart, since that rule takes any adjective.
  awk -v dir="$wordnet" '
    function load_index(pos, file,   line, f) {
      while ((getline line <file) > 0) {
        if (line ~ /^ /) continue
        split(line, f, " ")
        if (f[1] ~ /^[a-z]+$/) lemma[pos, f[1]] = 1
      }
    }
    function load_exceptions(file,   line, f) {
      while ((getline line <file) > 0) {
        split(line, f, " ")
        if (f[1] ~ /^[a-z]+$/) known[f[1]] = 1
      }
    }
    # Whether the word, with its ending replaced, is a lemma of the part of speech.
    function by_rule(pos, w, ending, base,   n) {
      n = length(ending)
      return length(w) > n && substr(w, length(w) - n + 1) == ending &&
        (pos SUBSEP substr(w, 1, length(w) - n) base) in lemma
    }
    BEGIN {
      load_index("n", dir "/index.noun"); load_index("v", dir "/index.verb")
      load_index("a", dir "/index.adj"); load_index("r", dir "/index.adv")
      load_exceptions(dir "/noun.exc"); load_exceptions(dir "/verb.exc")
      load_exceptions(dir "/adj.exc"); load_exceptions(dir "/adv.exc")
    }
    FILENAME ~ /function_words$/ { for (i = 1; i <= NF; i++) known[$i] = 1; next }
    {
      w = $0
      if (w in known || ("n" SUBSEP w) in lemma || ("v" SUBSEP w) in lemma ||
          ("a" SUBSEP w) in lemma || ("r" SUBSEP w) in lemma) next
      if (by_rule("n", w, "s", "") || by_rule("n", w, "ses", "s") || by_rule("n", w, "xes", "x") ||
          by_rule("n", w, "zes", "z") || by_rule("n", w, "ches", "ch") ||
          by_rule("n", w, "shes", "sh") || by_rule("n", w, "men", "man") ||
          by_rule("n", w, "ies", "y")) next
      if (by_rule("v", w, "s", "") || by_rule("v", w, "ies", "y") || by_rule("v", w, "es", "e") ||
          by_rule("v", w, "es", "") || by_rule("v", w, "ed", "e") || by_rule("v", w, "ed", "") ||
          by_rule("v", w, "ing", "e") || by_rule("v", w, "ing", "")) next
      if (by_rule("a", w, "er", "") || by_rule("a", w, "est", "") || by_rule("a", w, "er", "e") ||
          by_rule("a", w, "est", "e")) {
        print w >"/dev/stderr"
        next
      }
      print w
    }' "$work/function_words" "$work/kept_words" >"$review_dir/unknown.txt" 2>"$review_dir/compared.txt"
  # Forms of denied words by the endings the rule leaves alone, for a decision by name.
  awk '{
    w = $0; stem = substr(w, 1, length(w) - 1); last = substr(w, length(w), 1)
    print w "er"; print w "ers"; print w "est"; print w "ish"; print w "y"; print w last "y"
    print w last "er"; print w last "ish"; print w "ier"; print w "iest"; print w last "ier"
    print w last "iest"; print w "ily"
    if (last == "y") { print stem "ier"; print stem "iest" }
    if (last == "e") { print stem "er"; print stem "est"; print stem "ish"; print stem "y" }
  }' "$work/denied" | sort -u | comm -12 - "$work/kept_words" >"$review_dir/denied_forms.txt"
  for name in unknown compared denied_forms; do
    echo "$review_dir/$name.txt: $(wc -l <"$review_dir/$name.txt") words"
  done
}

case $mode in
  review) review ;;
  check)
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
    ;;
  write)
    cp "$work/words" words
    cp "$work/words.LICENSE" words.LICENSE
    echo "words: $count words from scowl $version, of $(wc -l <"$work/all") entries in the lists;" \
      "removed: $(comm -12 "$work/all" "$work/denied_all" | wc -l) slurs, obscenities and their forms," \
      "$(comm -12 "$work/all" "$work/letter_names" | wc -l) letter names"
    for kind in $non_words; do
      echo "  $(comm -12 "$work/all" "$work/$kind" | wc -l) in tools/$kind.txt"
    done
    echo "  two-letter entries: $(grep -cE '^[a-z]{2}$' "$work/kept") of which" \
      "$(grep -cE '^[A-Z]{2}$' "$work/words") kept"
    ;;
esac
