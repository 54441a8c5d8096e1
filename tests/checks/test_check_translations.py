#!/usr/bin/env python3
"""scripts/check-translations on a small fixture project: a text without a finished translation
or an entry the sources lost fails with its place; a complete file passes."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-translations")
LUPDATE = os.environ.get("QUORVEL_LUPDATE", "/usr/lib/qt6/bin/lupdate")

PAGE = 'import QtQuick\nText {\n    text: qsTr("Hello")\n    property string other: qsTr("Bye")\n}\n'
NOTIFIER = ('#include <QObject>\nclass Notifier : public QObject {\n    Q_OBJECT\npublic:\n'
            '    QString failed() const { return tr("Import failed: "); }\n};\n')


def ts_file(messages):
    """A zh_CN .ts file; messages are (context, source, translation, type or None)."""
    contexts = {}
    for context, source, translation, kind in messages:
        attribute = f' type="{kind}"' if kind else ""
        contexts.setdefault(context, []).append(
            f"    <message>\n        <source>{source}</source>\n"
            f"        <translation{attribute}>{translation}</translation>\n    </message>\n")
    body = "".join(f"<context>\n    <name>{name}</name>\n{''.join(items)}</context>\n"
                   for name, items in contexts.items())
    return f'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="zh_CN">\n{body}</TS>\n'


COMPLETE = [("Page", "Hello", "你好", None), ("Page", "Bye", "再见", None),
            ("Notifier", "Import failed: ", "导入失败：", None)]

# (case, messages of the committed file, expected exit code, texts the report must name)
CASES = [
    ("complete", COMPLETE, 0, []),
    ("new qsTr text never extracted", COMPLETE[:1] + COMPLETE[2:], 1, ["Page.qml:4", "'Bye'"]),
    ("unfinished translation", COMPLETE[:1] + [("Page", "Bye", "再见", "unfinished")] + COMPLETE[2:], 1,
     ["Page.qml:4", "'Bye'"]),
    ("empty translation of a tr() text", COMPLETE[:2] + [("Notifier", "Import failed: ", "", None)], 1,
     ["notifier.h:5", "'Import failed: '"]),
    ("entry the sources lost", COMPLETE + [("Page", "Gone", "没了", None)], 1, ["'Gone'", "no longer"]),
    ("vanished entry kept", COMPLETE + [("Page", "Old", "旧", "vanished")], 1, ["'Old'", "no longer"]),
]


class CheckTranslationsTest(unittest.TestCase):
    def test_cases(self):
        for name, messages, exit_code, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                files = {"Page.qml": PAGE, "notifier.h": NOTIFIER, "zh_CN.ts": ts_file(messages)}
                for path, text in files.items():
                    with open(os.path.join(work, path), "w", encoding="utf-8") as f:
                        f.write(text)
                project = {"projectFile": os.path.join(work, "CMakeLists.txt"), "includePaths": [work],
                           "sources": [os.path.join(work, "Page.qml"), os.path.join(work, "notifier.h")],
                           "translations": [os.path.join(work, "zh_CN.ts")]}
                with open(os.path.join(work, "project.json"), "w", encoding="utf-8") as f:
                    json.dump(project, f)
                with open(os.path.join(work, "zh_CN.ts"), encoding="utf-8") as f:
                    committed = f.read()
                result = subprocess.run(
                    [sys.executable, CHECKER, "--lupdate", LUPDATE, "--project", os.path.join(work, "project.json")],
                    capture_output=True, text=True)
                output = result.stdout + result.stderr
                self.assertEqual(result.returncode, exit_code, output)
                for text in expected:
                    self.assertIn(text, output)
                with open(os.path.join(work, "zh_CN.ts"), encoding="utf-8") as f:
                    self.assertEqual(f.read(), committed, "the committed file must stay untouched")


if __name__ == "__main__":
    unittest.main()
