#!/usr/bin/env bash
# The C++ field tables and tools/make_template.py's block layouts must agree: runs the table
# dump program (through the Wine runner) and lets make_template.py compare.
#   check_field_tables.sh WINE_RUN DUMP_PROGRAM PYTHON MAKE_TEMPLATE [make_template options]
set -euo pipefail
dump=$(mktemp)
trap 'rm -f "$dump"' EXIT
"$1" "$2" >"$dump"
"$3" "$4" --check-fields "$dump" "${@:5}"
