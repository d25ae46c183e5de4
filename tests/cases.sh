# The report of the shell tests that run a table of cases, for them to
# source: a line for each case, ok or FAIL with what was wrong and the
# case's output, and at the end status 1 when any case failed.
failures=0

# report_case NAME WRONG OUTPUT_FILE: WRONG is empty when the case held.
report_case() {
    if [ -n "$2" ]; then
        echo "FAIL $1:$2"
        sed 's/^/    /' "$3"
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

# Ends the test, with status 1 when a case failed.
end_cases() {
    if ((failures > 0)); then
        echo "$failures cases failed"
        exit 1
    fi
    exit 0
}
