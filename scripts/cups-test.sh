# Sourced by the test scripts: starts a private cupsd as the current user in a
# temporary folder on 127.0.0.1 at a free port, with one PDF queue that is the
# default, exports CUPS_SERVER so QPrinter and lpstat talk to it, and stops it
# on exit. RUVO_TEST_CUPS_QUEUE names the queue, RUVO_TEST_CUPS_OUT is the folder
# its PDF files land in. Does nothing (and exports nothing) without cupsd.
ruvo_cups_start() {
    local cupsd
    cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
    if [ ! -x "$cupsd" ]; then
        echo "cups-test: cupsd is not installed; the printer tests skip" >&2
        return 0
    fi
    local dir port queue started=
    dir=$(mktemp -d /tmp/ruvo-cups.XXXXXX)
    chmod 755 "$dir"
    mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/run" "$dir/log" "$dir/out" \
        "$dir/pdfspool"
    # The filters run as lp when cupsd runs as root; they write into these.
    chmod 1777 "$dir/spool/tmp" "$dir/out" "$dir/pdfspool" "$dir/cache"
    queue="ruvo-pdf-$$-$RANDOM"
    # The queue keeps each job as it comes (Qt sends PDF): a backend of this
    # run's own copies it into the out folder. A cups-pdf queue (RUVO_CUPS_PDF=1,
    # root only) prints through PostScript and Ghostscript instead, which loses
    # the text of the page for pdftotext; it reads its settings from /etc/cups
    # alone, one file per device, this run's own.
    mkdir -p "$dir/bin/backend"
    for part in cgi-bin daemon filter monitor notifier driver; do
        [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$dir/bin/$part"
    done
    for backend in /usr/lib/cups/backend/*; do
        ln -s "$backend" "$dir/bin/backend/"
    done
    cat >"$dir/bin/backend/ruvofile" <<'EOF'
#!/bin/sh
# ruvofile:/folder: writes job N as /folder/job-N.pdf, whole or not at all,
# after job-N.options: its copies, then its options.
if [ $# -eq 0 ]; then
    echo 'direct ruvofile "Unknown" "Brevon Ruvo test file"'
    exit 0
fi
out=${DEVICE_URI#ruvofile:}
printf '%s\n%s\n' "$4" "$5" >"$out/job-$1.options"
cat "${6:--}" >"$out/.job-$1" && mv "$out/.job-$1" "$out/job-$1.pdf"
EOF
    chmod 755 "$dir/bin/backend/ruvofile"
    local device="ruvofile:$dir/out" cupspdf_conf=
    if [ -n "${RUVO_CUPS_PDF:-}" ] && [ "$(id -u)" -eq 0 ] && [ -w /etc/cups ] &&
        [ -x /usr/lib/cups/backend/cups-pdf ] && [ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]; then
        cupspdf_conf="/etc/cups/cups-pdf-$queue.conf"
        cat >"$cupspdf_conf" <<EOF
Out $dir/out
Spool $dir/pdfspool
Log $dir/log
AnonDirName $dir/out
UserUMask 0000
EOF
        cp /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd "$dir/etc/ppd/$queue.ppd"
        device="cups-pdf:/$queue"
    fi
    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/run
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin $dir/bin
DataDir /usr/share/cups
Printcap $dir/run/printcap
EOF
    cat >"$dir/etc/printers.conf" <<EOF
<DefaultPrinter $queue>
Info Brevon Ruvo test PDF queue
DeviceURI $device
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
EOF
    for _ in 1 2 3 4 5; do
        port=$(( (RANDOM % 20000) + 30000 ))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
        cat >"$dir/etc/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
LogLevel ${RUVO_CUPS_LOGLEVEL:-warn}
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
        "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
            >>"$dir/log/stdout" 2>&1 &
        local pid=$!
        for _ in $(seq 1 50); do
            if CUPS_SERVER="127.0.0.1:$port" lpstat -r 2>/dev/null | grep -q "is running"; then
                started=1
                break
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        [ -n "$started" ] && break
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    RUVO_CUPS_DIR=$dir
    RUVO_CUPS_PID=${pid:-}
    RUVO_CUPS_CONF=$cupspdf_conf
    # Another fixture's stop (the PostgreSQL cluster's) keeps running on exit.
    local before
    before=$(trap -p EXIT | sed -e "s/^trap -- '//" -e "s/' EXIT\$//")
    trap "ruvo_cups_stop; $before" EXIT
    if [ -z "$started" ]; then
        echo "cups-test: the private cupsd did not start; its log:" >&2
        cat "$dir/log/"* >&2 2>/dev/null || true
        return 1
    fi
    export CUPS_SERVER="127.0.0.1:$port"
    export RUVO_TEST_CUPS_QUEUE=$queue
    export RUVO_TEST_CUPS_OUT=$dir/out
}

ruvo_cups_stop() {
    [ -n "${RUVO_CUPS_PID:-}" ] && kill "$RUVO_CUPS_PID" 2>/dev/null && wait "$RUVO_CUPS_PID" 2>/dev/null
    [ -n "${RUVO_CUPS_DIR:-}" ] && rm -rf "$RUVO_CUPS_DIR"
    [ -n "${RUVO_CUPS_CONF:-}" ] && rm -f "$RUVO_CUPS_CONF"
    RUVO_CUPS_PID= RUVO_CUPS_DIR= RUVO_CUPS_CONF=
    return 0
}

ruvo_cups_start
