#!/bin/sh
# Runs a test program on PostgreSQL: the address in KELVIRA_TEST_PG when ctest runs,
# else the one given at configure time (the first argument); skipped (77) with neither.
# Start a throwaway database with: export KELVIRA_TEST_PG=$(tools/pg-test-cluster.sh start /tmp/kelvira-pg)
address=${KELVIRA_TEST_PG:-$1}
shift
if [ -z "$address" ]; then
    echo "KELVIRA_TEST_PG names no PostgreSQL database: the PostgreSQL pass is skipped"
    exit 77
fi
KELVIRA_TEST_PG=$address exec "$@"
