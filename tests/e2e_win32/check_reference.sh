#!/usr/bin/env bash
# The Linux program's window behaviour, disk and code page write the bytes of expected/ for the
# clicks of the Windows end-to-end test (reference_documents.cpp), so the Windows program's
# documents compared with them are compared with the Linux program's.
#   check_reference.sh REFERENCE_TOOL TEST_FOLDER
#   check_reference.sh REFERENCE_TOOL TEST_FOLDER --write   makes expected/ anew
set -euo pipefail
tool=$1 here=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$here/records.dat" "$dir/astrodata.dat"
"$tool" "$dir" >/dev/null
if [ "${3:-}" = --write ]; then
    rm -rf "$here/expected"
    mkdir "$here/expected"
    cp "$dir"/* "$here/expected/"
    exit 0
fi
status=0
# The same names, and each file the same bytes.
diff <(cd "$here/expected" && ls -A | LC_ALL=C sort) <(cd "$dir" && ls -A | LC_ALL=C sort) || status=1
for f in "$here/expected"/*; do
    cmp "$f" "$dir/$(basename "$f")" || status=1
done
exit $status
