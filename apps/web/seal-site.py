#!/usr/bin/env python3
"""Seals the built web site for offline play: seal-site.py WORKER_TEMPLATE SITE_DIR.

Writes SITE_DIR/files.json ({"version": V, "bytes": {FILE: SIZE, ...}}: the page
counts its download against these sizes) and SITE_DIR/service-worker.js, the
template with @VERSION@ and @FILES@ filled in: the files the worker keeps (every
file of the site but the gzip twins and the worker itself, and the site's root
address). V is a hash of those files' names and bytes, so any change to any of
them gives a new worker, which the browser installs as an update.
"""
import hashlib
import json
import os
import sys


def main():
    template, site = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(site)
                   if os.path.isfile(os.path.join(site, n)) and not n.endswith(".gz")
                   and n not in ("service-worker.js", "files.json") and not n.startswith("."))
    digest = hashlib.sha256()
    sizes = {}
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        sizes[name] = len(data)
        digest.update(name.encode() + b"\0" + str(len(data)).encode() + b"\0" + data)
    version = digest.hexdigest()[:16]
    with open(os.path.join(site, "files.json"), "w") as f:
        json.dump({"version": version, "bytes": sizes}, f, indent=1, sort_keys=True)
        f.write("\n")
    with open(template) as f:
        worker = f.read()
    kept = ["./"] + names + ["files.json"]
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(kept))
    with open(os.path.join(site, "service-worker.js"), "w") as f:
        f.write(worker)
    print(version)


if __name__ == "__main__":
    main()
