#!/usr/bin/env bash
# Runs a test program once more under German number notation (decimal comma), as a program that
# follows its user's locale runs. The locale is compiled for this run into a temporary folder,
# so the run does not depend on which locales the machine has generated.
# Usage: comma-locale.sh <program> [arguments...]
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
if ! localedef -i de_DE -f UTF-8 "$folder/de_DE.UTF-8" >/dev/null 2>&1 && [ ! -d "$folder/de_DE.UTF-8" ]; then
  echo "localedef could not make de_DE.UTF-8 (is the package 'locales' installed?)" >&2
  exit 1
fi
# A single-byte one too, which tests may switch to where characters are narrowed to bytes.
localedef -i de_DE -f ISO-8859-1 "$folder/de_DE.ISO-8859-1" >/dev/null 2>&1 || true
export LOCPATH=$folder LC_ALL=de_DE.UTF-8
point=$(locale decimal_point)
if [ "$point" != "," ]; then
  echo "de_DE.UTF-8 gives the decimal point '$point', not a comma" >&2
  exit 1
fi
# The test main sets the C library to this locale once the toolkit has started.
export QB_TEST_LOCALE=de_DE.UTF-8
"$@"
