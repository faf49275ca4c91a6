#!/bin/sh
# Runs one fuzz target for a number of seconds. The seeds under fuzz/corpus are only read;
# new inputs go to the build's own corpus, and an input that fails is kept under artifacts/.
# Usage: fuzz/run.sh BUILD_DIR TARGET SECONDS
set -eu
build=$1
target=$2
seconds=$3
name=${target%_fuzz}
work=$build/corpus/$name
# The targets' own files stay in the build too, even when a run is interrupted.
TMPDIR=$build/scratch
export TMPDIR
mkdir -p "$work" "$build/artifacts" "$TMPDIR"
case $name in
  # Room for several blocks of words, so the block boundaries are reached.
  dictionary) max_len=40000 ;;
  *) max_len=4096 ;;
esac
"$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
  "$work" "fuzz/corpus/$name"
