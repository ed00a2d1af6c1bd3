#!/usr/bin/env bash
# Repeats the test command on a fresh Debian 12 system: builds a minimal
# bookworm tree with debootstrap in a temporary folder, clones this
# repository into it and runs `bash .ci/run` there, in private mount, PID,
# UTS and IPC namespaces (the network is shared, so that apt can fetch).
# The tree keeps a stock /etc/hosts, where "localhost" is both ::1 and
# 127.0.0.1, as on a newly installed machine. Not run by CI.
#
# Usage (as root): scripts/fresh-check.sh [folder]   (default: a new one under /var/tmp)
# The folder is kept afterwards for inspection; delete it when done.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "fresh-check.sh must run as root (debootstrap, chroot)." >&2; exit 1; }
target="${1:-$(mktemp -d /var/tmp/marovia-fresh.XXXXXX)}"

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
fi

# The mirror this machine's apt already uses.
mirror="$(grep -hE '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -m1 -oE 'https?://[^ ]+/debian/?' || true)"
[ -n "$mirror" ] || { echo "No Debian mirror found in this machine's apt sources." >&2; exit 1; }

start=$(date +%s)
echo "== debootstrap bookworm into $target"
[ -x "$target/bin/bash" ] || debootstrap --variant=minbase bookworm "$target" "$mirror" >"$target.debootstrap.log" 2>&1 ||
  { tail -n 20 "$target.debootstrap.log" >&2; exit 1; }

cat >"$target/etc/hosts" <<'HOSTS'
127.0.0.1	localhost
::1		localhost ip6-localhost ip6-loopback
HOSTS
cp /etc/resolv.conf "$target/etc/resolv.conf"
rm -rf "$target/work/marovia"
mkdir -p "$target/work"
git clone -q "$root" "$target/work/marovia"

echo "== .ci/run inside the fresh system"
set +e
FRESH="$target" unshare --mount --pid --uts --ipc --fork /bin/bash -c '
  set -e
  mount --rbind /dev "$FRESH/dev"
  mount -t proc proc "$FRESH/proc"
  mount -t sysfs sys "$FRESH/sys" 2>/dev/null || true
  mount -t tmpfs tmp "$FRESH/tmp"
  mount -t tmpfs run "$FRESH/run"
  exec chroot "$FRESH" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin CI=true \
    /bin/bash -c "cd /work/marovia && bash .ci/run"' </dev/null
status=$?
set -e
echo "== fresh-system check ended with status $status after $(( $(date +%s) - start )) s (folder: $target)"
exit "$status"
