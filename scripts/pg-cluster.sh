# Sourced by the test and bench scripts: starts a private PostgreSQL cluster
# on 127.0.0.1 at a free port, exports RUVO_TEST_PG, stops it on exit. The
# tests run it without flushes; RUVO_PG_FSYNC=on makes it flush every commit
# to disk, as a store server does (the benchmarks).
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
pgdir=$(mktemp -d /tmp/ruvo-pg.XXXXXX)
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$pgdir"
    as_pg=(runuser -u postgres --)
fi
stop_pg() {
    "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$pgdir"
}
trap stop_pg EXIT

free_port() {
    local port
    for _ in $(seq 1 50); do
        port=$(( (RANDOM % 20000) + 30000 ))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    return 1
}

"${as_pg[@]}" "$pgbin/initdb" -D "$pgdir/data" -A trust -U postgres -E UTF8 --no-sync >/dev/null
if [ "${RUVO_PG_FSYNC:-off}" = on ]; then
    flush="-c fsync=on -c synchronous_commit=on"
else
    flush="-F -c fsync=off"
fi
# A port found free can be taken by another program before the server binds
# it: the start is tried again on another one.
started=
for _ in 1 2 3 4 5; do
    port=$(free_port)
    if "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -w \
        -o "-h 127.0.0.1 -p $port -k $pgdir $flush -c max_connections=200" \
        start >/dev/null; then
        started=1
        break
    fi
done
if [ -z "$started" ]; then
    echo "pg-cluster: the private PostgreSQL server did not start; its log:" >&2
    cat "$pgdir/log" >&2 || true
    return 1 2>/dev/null || exit 1
fi
export RUVO_TEST_PG="psql:127.0.0.1:$port"
export RUVO_TEST_PG_USER=postgres
