#!/usr/bin/env bash
# Rebuilds the seed corpora of the fuzz targets in fuzz/corpus/ from the
# bundled samples (samples/*.txt) and from the tables of the tests. Run it
# after adding samples or table rows, and commit what it writes. Each seed is
# named by the SHA-1 of its bytes, as libFuzzer names the inputs it keeps.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
corpus="$here/fuzz/corpus"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Writes standard input as one seed of target $1.
seed() {
    local file="$work/seed"
    cat >"$file"
    local name
    name="$(sha1sum "$file" | cut -c1-40)"
    mkdir -p "$corpus/$1"
    mv "$file" "$corpus/$1/$name"
}

# The lines of a question file as UTF-8: a UTF-8 file as it stands (without
# its byte-order mark), any other as Shift-JIS (the Windows code page).
utf8_lines() {
    if iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; then
        sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d '\r'
    else
        iconv -c -f CP932 -t UTF-8 "$1" | tr -d '\r'
    fi
}

rm -rf "$corpus"
mkdir -p "$corpus"

# Lines of the layout tables: the line is the first text after the row's
# name. C++ escapes such as \u3000 are expanded by printf.
table_lines() {
    {
        grep -oh 'addRow("[^"]*", "[^"]*"' "$here/tests/tst_expression.cpp" |
            sed 's/^addRow("[^"]*", "//; s/"$//'
        grep -oh 'newRow("[^"]*") << "[^"]*"' "$here/tests/tst_layout.cpp" \
            "$here/tests/tst_text.cpp" | sed 's/.*<< "//; s/"$//'
        # Text lines that the layout table builds with helpers.
        echo 'あいうえおかきくけこさしすせそたちつてと'
        echo 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'
        echo 'あいう\u3000えおか'
        echo '&abc'
        echo '&&x'
        echo '\uff06ａｂｃ'
    } | while IFS= read -r line; do printf '%b\n' "$line"; done
}

table_lines >"$work/table"
while IFS= read -r line; do printf '%s' "$line" | seed layout; done <"$work/table"
shopt -s nullglob
samples=("$here"/samples/*.txt)
for sample in "${samples[@]}"; do
    utf8_lines "$sample" | while IFS= read -r line; do printf '%s' "$line" | seed layout; done
    seed question_file <"$sample"
done

# Question files from the table lines: CR LF, LF and CR line ends in
# Shift-JIS, UTF-8 with and without byte-order mark, UTF-16 with its mark
# and without one.
sed 's/$/\r/' "$work/table" | iconv -c -f UTF-8 -t CP932 | seed question_file
iconv -c -f UTF-8 -t CP932 "$work/table" | seed question_file
tr '\n' '\r' <"$work/table" | iconv -c -f UTF-8 -t CP932 | seed question_file
seed question_file <"$work/table"
{ printf '\xEF\xBB\xBF'; cat "$work/table"; } | seed question_file
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$work/table"; } | seed question_file
iconv -f UTF-8 -t UTF-16LE "$work/table" | seed question_file
iconv -f UTF-8 -t UTF-16BE "$work/table" | seed question_file

# Texts of the speed and count boxes: their lists, and the number tables.
for text in 0.2 0.5 ' 1' 1.5 ' 2' ' 5' 10 20 25 50 100 'すべて' 'すべて ' 1e9 -1 \
    9999999999999 abc 0.0000001 -5 101 150 100000 7.5 0.015625 0.046875; do
    printf '%s' "$text" | seed number
done
grep -oh 'newRow("[^"]*") << "[^"]*" << [-0-9.e]*;' "$here/tests/tst_text.cpp" |
    sed 's/^newRow("[^"]*") << "//; s/" << .*//' |
    while IFS= read -r text; do printf '%s' "$text" | seed number; done

for target in "$corpus"/*; do
    echo "$(basename "$target"): $(find "$target" -type f | wc -l) seeds"
done
