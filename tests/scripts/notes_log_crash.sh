#!/usr/bin/env bash
# A process that removes a row of a 10,000-row log and keeps it again is killed with SIGKILL
# during a rewrite 50 times: the log must always be the old or the new one, never empty or cut.
set -euo pipefail
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/tools/notes-log-stress" crash --rounds 50 --rows 10000 --dir "$dir"
