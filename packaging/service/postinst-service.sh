# The site watch (vornel-watch.service): its user and group, and node exporter's folder where it
# is installed. The service stays as the administrator left it: a new one is not enabled nor
# started, an upgraded one is restarted only if it runs.
if [ "$1" = configure ]; then
    if command -v systemd-sysusers >/dev/null 2>&1; then
        systemd-sysusers vornel-cli.conf
    else
        addgroup --system --quiet vornel
        adduser --system --quiet --ingroup vornel --home /var/lib/vornel --no-create-home \
            --gecos "Vornel site watch" vornel-watch
    fi
    if [ -d /var/lib/prometheus/node-exporter ]; then
        systemd-tmpfiles --create vornel-cli.conf 2>/dev/null ||
            echo "vornel-cli: the watch may not write its metrics in /var/lib/prometheus/node-exporter" \
                "(setfacl -m u:vornel-watch:rwx on it lets it)" >&2
    fi
fi
if command -v deb-systemd-helper >/dev/null 2>&1; then
    deb-systemd-helper update-state vornel-watch.service >/dev/null || true
fi
if [ -d /run/systemd/system ]; then
    systemctl --system daemon-reload >/dev/null || true
    if [ "$1" = configure ] && [ -n "$2" ]; then
        deb-systemd-invoke try-restart vornel-watch.service >/dev/null || true
    fi
fi
