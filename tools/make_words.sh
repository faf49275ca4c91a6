#!/usr/bin/env bash
# Regenerates the bundled dictionary `words` (and its licence file) from Debian's scowl
# word lists: the American and English lists of levels 10 to 60, entries made only of
# lower-case a-z (no proper names, abbreviations, contractions or possessives), 2 to 9
# letters, upper-cased, sorted in byte order, without duplicates.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! dpkg -s scowl >/dev/null 2>&1; then
  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y scowl
fi
lists=/usr/share/dict/scowl
files=()
for kind in american english; do
  for level in 10 20 35 40 50 55 60; do
    files+=("$lists/$kind-words.$level")
  done
done
# The lists are in ISO-8859-1; the byte-wise pattern keeps only plain a-z entries.
cat "${files[@]}" |
  LC_ALL=C grep -E '^[a-z]{2,9}$' |
  LC_ALL=C tr 'a-z' 'A-Z' |
  LC_ALL=C sort -u >words
cp /usr/share/doc/scowl/copyright words.LICENSE
echo "words: $(wc -l <words) words"
