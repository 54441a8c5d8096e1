# Shared by scripts/format and scripts/check-format.

# The formatter the tree is formatted with: clang-format 14 (Debian 12). Another major version
# formats some constructs differently, so it is named when it is the one found.
find_clang_format() {
    local candidate
    for candidate in "${CLANG_FORMAT:-}" clang-format-14 clang-format; do
        if [[ -n "$candidate" ]] && command -v "$candidate" >/dev/null; then
            if ! "$candidate" --version | grep -q 'version 14\.'; then
                echo "note: $candidate is not clang-format 14; results may differ from the checked-in format" >&2
            fi
            echo "$candidate"
            return 0
        fi
    done
    echo "clang-format not found (scripts/install-deps installs it)" >&2
    return 1
}

# NUL-separated C++ files of src/, tests/ and bench/, relative to the current directory.
list_cpp_files() {
    find src tests bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) \
        -print0 | sort -z
}
