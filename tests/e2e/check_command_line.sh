#!/usr/bin/env bash
# The built program's command line without any display: --help in the locale's language,
# --version, and the one-line errors with exit status 2 (an unknown option, a folder that is not
# there, a current folder that was removed) and 1 (a data folder that cannot be made). Without a display a start that opened a
# window would fail, so each exit status 0 also shows that none was opened.
# usage: check_command_line.sh PROGRAM VERSION
set -euo pipefail
program=$(realpath "$1")
version=$2
dir=$(mktemp -d /tmp/revo-cmdline-XXXXXX)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

# run EXPECTED-STATUS VAR=VALUE... -- ARGS...: the program's output in $dir/out and $dir/err.
run() {
    local want=$1 status=0
    shift
    local vars=()
    while [ "$1" != -- ]; do
        vars+=("$1")
        shift
    done
    shift
    (cd "$dir" && env -i PATH="$PATH" HOME="$dir/home" "${vars[@]}" \
        timeout 20 "$program" "$@" >"$dir/out" 2>"$dir/err") || status=$?
    [ "$status" = "$want" ] || {
        cat "$dir/out" "$dir/err"
        fail "revororer $* (${vars[*]}) ended with $status, expected $want"
    }
}
starts_with() { [ "$(head -n 1 "$dir/out")" = "$1" ] || fail "the output begins: $(head -n 1 "$dir/out")"; }
no_errors() { [ ! -s "$dir/err" ] || fail "unexpected on standard error: $(cat "$dir/err")"; }
# one_error TEXT: nothing on standard output, one line holding TEXT on standard error.
one_error() {
    [ ! -s "$dir/out" ] || fail "unexpected on standard output: $(cat "$dir/out")"
    [ "$(wc -l <"$dir/err")" = 1 ] || fail "the error is not one line: $(cat "$dir/err")"
    grep -q -F -- "$1" "$dir/err" || fail "the error does not name $1: $(cat "$dir/err")"
}

english="Usage: revororer [FOLDER]"
japanese="使い方: revororer [フォルダー]"
for option in --help -h; do
    run 0 LANG=C.UTF-8 -- "$option"
    starts_with "$english"
    no_errors
    grep -q -F -- --data-folder "$dir/out" || fail "the help does not name --data-folder"
    run 0 LANG=ja_JP.UTF-8 -- "$option"
    starts_with "$japanese"
    no_errors
done
run 0 LC_ALL=ja_JP.UTF-8 LANG=C -- --help
starts_with "$japanese"
run 0 LC_ALL=C.UTF-8 LANG=ja_JP.UTF-8 -- --help
starts_with "$english"
run 0 LC_MESSAGES=ja_JP.UTF-8 LANG=en_US.UTF-8 -- --help
starts_with "$japanese"
run 0 -- --help
starts_with "$english"

run 0 LANG=C.UTF-8 -- --version
starts_with "revororer (Revororer♪) $version"
no_errors

run 2 LANG=C.UTF-8 -- --bogus
one_error "revororer: unknown option --bogus"
run 2 LANG=ja_JP.UTF-8 -- -x
one_error "revororer: 不明なオプション -x"
run 2 LANG=C.UTF-8 -- "$dir/missing"
one_error "$dir/missing"
run 2 LANG=C.UTF-8 -- "$dir" "$dir"
one_error "revororer: "
[ ! -e "$dir/home" ] || fail "a refused start made the home folder"

# A current folder that was removed: no program folder (its files would land in the root folder).
mkdir "$dir/gone"
status=0
(cd "$dir/gone" && rmdir "$dir/gone" && env -i PATH="$PATH" HOME="$dir/home" LANG=C.UTF-8 \
    timeout 20 "$program" >"$dir/out" 2>"$dir/err") || status=$?
[ "$status" = 2 ] || fail "a start in a removed folder ended with $status, expected 2"
one_error "the current folder is gone"

# The data folder cannot be made where a file stands.
touch "$dir/data"
run 1 LANG=C.UTF-8 XDG_DATA_HOME="$dir/data" -- --data-folder
one_error "$dir/data/revororer"
echo "PASSED: the command line"
