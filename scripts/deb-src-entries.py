#!/usr/bin/env python3
"""The deb-src twin of apt's Debian entries, in deb822 form:
deb-src-entries.py SOURCE_LIST SOURCE_PARTS [--skip FILE]

Reads the one-line entries of SOURCE_LIST and SOURCE_PARTS/*.list and the
stanzas of SOURCE_PARTS/*.sources (in apt's order: the list file, then the
parts by name; FILE, our own earlier output, left out), keeps the enabled
"deb" entries of Debian's own archive (a URI under debian.org: its mirrors and
the security archive), and prints one "Types: deb-src" stanza per mirror and
suite: its components those of every entry for it, its options (Signed-By,
Architectures, ...) every option any of them sets (the first value of each).
apt takes all entries of a mirror and suite, deb and deb-src alike, as one
source: a later entry may add an option an earlier one left out, but one that
leaves out (or changes) an option an earlier entry set makes it refuse every
source ("Conflicting values set for option Signed-By"). So the same mirror
named in the list file without Signed-By and in a stanza with it is accepted,
and our entry for it carries Signed-By, whatever is read before or after it.
Prints nothing when there is no Debian entry.
"""
import glob
import os
import re
import sys

DEBIAN = re.compile(r"^[a-z+]+://([^/]*[.@])?debian\.org(:\d+)?/", re.IGNORECASE)
# One-line option names and their deb822 field names, where the two differ.
FIELDS = {"arch": "Architectures", "lang": "Languages", "target": "Targets",
          "pdiffs": "PDiffs", "by-hash": "By-Hash"}
LIST_OPTIONS = {"Architectures", "Languages", "Targets"}  # comma lists on one line


def field_name(option):
    return FIELDS.get(option, "-".join(part.capitalize() for part in option.split("-")))


def one_line_entries(path):
    """(uri, suite, components, options) of each deb line of a one-line file."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            options = {}
            match = re.match(r"^(\S+)\s+\[([^\]]*)\]\s+(.*)$", line)
            if match:
                kind, option_text, rest = match.groups()
                for option in option_text.split():
                    name, _, value = option.partition("=")
                    name = field_name(name.rstrip("+-"))
                    options[name] = value.replace(",", " ") if name in LIST_OPTIONS else value
            else:
                kind, _, rest = line.partition(" ")
            words = rest.split()
            if kind == "deb" and len(words) >= 2:
                yield words[0], words[1], words[2:], options


def stanzas(path):
    """The fields of each stanza of a deb822 file, continuation lines kept."""
    fields, last = {}, None
    with open(path, encoding="utf-8") as f:
        for raw in f.read().splitlines() + [""]:
            if raw.startswith("#"):
                continue
            if not raw.strip():
                if fields:
                    yield fields
                fields, last = {}, None
            elif raw[0] in " \t" and last:
                fields[last] += "\n" + raw
            else:
                name, _, value = raw.partition(":")
                last = name.strip()
                fields[last] = value.strip()


def deb822_entries(path):
    for fields in stanzas(path):
        get = {k.lower(): v for k, v in fields.items()}
        if get.get("enabled", "yes").strip().lower() == "no" or "deb" not in get.get("types", "").split():
            continue
        options = {k: v for k, v in fields.items()
                   if k.lower() not in ("types", "uris", "suites", "components", "enabled")}
        for uri in get.get("uris", "").split():
            for suite in get.get("suites", "").split():
                yield uri, suite, get.get("components", "").split(), options


def main():
    args = sys.argv[1:]
    skip = None
    if "--skip" in args:
        at = args.index("--skip")
        skip = os.path.realpath(args[at + 1])
        del args[at:at + 2]
    source_list, source_parts = args
    files = [source_list] if os.path.isfile(source_list) else []
    files += sorted(glob.glob(os.path.join(source_parts, "*.list")) +
                    glob.glob(os.path.join(source_parts, "*.sources")), key=os.path.basename)
    entries = {}  # (uri, suite) -> [components, options]
    for path in files:
        if skip and os.path.realpath(path) == skip:
            continue
        read = deb822_entries if path.endswith(".sources") else one_line_entries
        for uri, suite, components, options in read(path):
            if not DEBIAN.match(uri):
                continue
            kept_components, kept_options = entries.setdefault((uri.rstrip("/"), suite), [[], {}])
            kept_components += [c for c in components if c not in kept_components]
            for name, value in options.items():
                kept_options.setdefault(name, value)
    written = []
    for (uri, suite), (components, options) in entries.items():
        lines = ["Types: deb-src", f"URIs: {uri}", f"Suites: {suite}"]
        if components:
            lines.append("Components: " + " ".join(components))
        lines += [f"{name}: {value}" for name, value in options.items()]
        written.append("\n".join(lines))
    if written:
        print("\n\n".join(written))


if __name__ == "__main__":
    main()
