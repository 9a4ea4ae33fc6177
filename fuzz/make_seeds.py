#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs, taken from the shipped data, into OUT/<target>/."""
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"


def write(out, target, name, data):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def encrypt(hex_key, cipher, text):
    """The file's Base64 of AES-ECB with PKCS#7, as the game writes it."""
    return subprocess.run(["openssl", "enc", "-e", cipher, "-K", hex_key, "-base64", "-A"],
                          input=text.encode(), capture_output=True, check=True).stdout


def main(out):
    settings = json.loads((DATA / "settings/build.json").read_text())
    write(out, "build_settings", "build.json", (DATA / "settings/build.json").read_bytes())
    for package in sorted((DATA / "ui").glob("*.json")):
        write(out, "ui_package", package.name, package.read_bytes())

    manifests = sorted(DATA.glob("bundles/*/*.json"))
    for manifest in manifests:
        text = manifest.read_text()
        if manifest.stem == manifest.parent.name:
            write(out, "bundle_manifest", manifest.name, text)
        entries = json.loads(text).get("assets", []) if manifest.stem == manifest.parent.name else []
        for entry in entries:
            kind, key = entry.get("type"), entry.get("key", "entry")
            body = entry.get("object", entry.get("value"))
            if body is None and "file" in entry and entry["file"].endswith(".json"):
                body = json.loads((manifest.parent / entry["file"]).read_text())
            if kind == "prefab" and body is not None:
                write(out, "prefab", f"{manifest.parent.name}-{key}.json", json.dumps(body))
            elif kind == "table":
                tsv = (manifest.parent / entry["file"]).read_text()
                write(out, "config_table", entry["file"], entry["row"] + "\n" + tsv)
            elif kind and kind.startswith(("Game", "LevelConfig")) and body is not None:
                write(out, "battle_config", f"{key}.json", json.dumps(body))

    save = {"100": 0, "802": 1250, "803": True, "104": 80, "110": settings["version"], "111": 30,
            "155": 3600.5, "157": "[1,2,3]", "400": json.dumps({"Infantry": {"ID": 1, "Level": 3}}),
            "804": json.dumps({"Cavalry": 2}), "401": json.dumps({"Battle": {"StepCode": 7, "Finish": True}}),
            "403": json.dumps({"GetAutoGoldTime": 1706702400}),
            "404": json.dumps({"Clothes": [{"ID": 0, "IsNew": False, "ADCount": 100000, "ADRecordTime": 0}]}),
            "405": json.dumps({"Clothes": 0}), "808": json.dumps({"CurIndex": 1, "CurRate": 2})}
    save_text = json.dumps(save, separators=(",", ":"))
    write(out, "save_json", "full.json", save_text)
    write(out, "save_json", "empty.json", "{}")
    write(out, "save_file", "full.save", encrypt(settings["saveFileKey"], "-aes-128-ecb", save_text))
    write(out, "save_file", "empty.save", encrypt(settings["saveFileKey"], "-aes-128-ecb", "{}"))
    preference_key = settings["preferenceKey"].encode().hex()
    for name, text in [("counter", "3"), ("date", "2024-01-31"), ("empty", "")]:
        write(out, "secret_string", name, encrypt(preference_key, "-aes-256-ecb", text))
    write(out, "preference_store", "prefs.json", json.dumps({"a": "1", "key": "value", "unicode": "\u00e9"}))
    network_seeds(out)
    for index, cell in enumerate(["12", "-3", "1.5", "1|2|3", "0.5|-2|1e3", "line\\nbreak", "", " 7 "]):
        write(out, "config_cell", f"cell{index}", cell)


def network_seeds(out):
    """Replies as the collector and the time sources send them, and the offline queue's files.

    A reply's first byte picks its status (0: 200, 6: 404, 7: 500, 9: a failed transfer); the
    queue's files are separated by form feeds: list, unconfirmed batch, record files 0 to 2."""
    ok, not_found, server_error, failed = b"\x00", b"\x06", b"\x07", b"\x09"
    replies = {
        "registered": json.dumps({"resultCode": 0, "resultMessage": "ok", "data": {"uId": "u-1700000000-42"}}),
        "numeric_id": json.dumps({"resultCode": 0, "resultMessage": "", "data": {"uId": 42}}),
        "no_id": json.dumps({"resultCode": 0, "resultMessage": "ok", "data": {}}),
        "refused": json.dumps({"resultCode": 3, "resultMessage": "bad sign", "data": None}),
        "batch_ok": json.dumps({"resultCode": 0, "resultMessage": "ok", "data": {"count": 2}}),
    }
    for name, body in replies.items():
        write(out, "analytics_reply", name, ok + body.encode())
    write(out, "analytics_reply", "server_error", server_error + b"<html>500 Internal Server Error</html>")
    write(out, "analytics_reply", "not_found", not_found + b"")
    write(out, "analytics_reply", "tls_failed", failed)
    for name, body in {"public": "1709269200.999", "server": "1709269200", "newline": "1709298000.5\n",
                       "garbage": "<html>captive portal</html>", "negative": "-1", "huge": "99999999999999999999"}.items():
        write(out, "time_reply", name, ok + body.encode())
    write(out, "time_reply", "server_error", server_error + b"1709269200")

    def record(i):
        return json.dumps({"AppVersion": "1.0.0", "InterfaceName": "login", "DeviceTime": 1709269200000 + i},
                          separators=(",", ":"))
    lines = lambda first, count: "".join(record(i) + "\n" for i in range(first, first + count))
    store = {
        "empty": ["", "", ""],
        "one_file": ['{"FileIds":[0]}', "", lines(0, 3)],
        "full_and_next": ['{"FileIds":[0,1]}', "", lines(0, 50), lines(50, 4)],
        "unconfirmed": ['{"FileIds":[2]}', lines(0, 50), "", "", lines(50, 1)],
        "torn_line": ['{"FileIds":[0]}', "", lines(0, 2) + '{"InterfaceNa'],
        "damaged_list": ['{"FileIds":[0,', "", lines(0, 2), lines(2, 2)],
    }
    for name, parts in store.items():
        write(out, "analytics_store", name, "\f".join(parts))


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]))
