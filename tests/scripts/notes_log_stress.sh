#!/usr/bin/env bash
# Four processes of the notes log append to one log while one of them also rewrites it:
# nothing may be lost, doubled or torn, and no lock file may be left.
set -euo pipefail
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/tools/notes-log-stress" stress --processes 4 --entries 300 --rewriters 1 --tick-ms 10 --dir "$dir"
