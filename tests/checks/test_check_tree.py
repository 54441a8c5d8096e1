#!/usr/bin/env python3
"""scripts/check-tree on small fixture trees: what it reports and what it accepts."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-tree")

QML_PAGE = """import QtQuick
// text: "注释里的中文"
Item {
    /* title: "不是代码" */
    objectName: "saveButton"
    property string iconName: "content_copy"
    property url source: "qrc:/assets/icon.svg"
    property string emptyText: "Nothing here"
    Text { text: qsTr("Save") }
    Text { text: qsTr("保存") + " " + qsTranslate("Page", "取消") }
    Text { text: "\\u2022".repeat(16) }
    Text { text: "{{originalPrompt}}" }
    Text { text: "v" + version; font.family: "Noto Sans CJK SC" }
    Text { text: "%1 MB".arg(size) }
    Text { text: "保存" }
    Text {
        text: ready
              ? "Saved"
              : qsTr("Not saved")
    }
    TextField { placeholderText: 'Search' }
    Button { ToolTip.text: "Copy"; onClicked: AppRouter.push("/settings/about-app") }
    Shortcut { sequence: "Ctrl+S" }
    function check(name) {
        console.warn("Page: could not check", name)
        if (name === "")
            return "请输入名称"
        ToastController.showError("Save failed")
        return ""
    }
}
"""

CPP_SOURCE = """#include "page.h"
// 中文注释 "不算"
/* "也不算" */
namespace {
const QString failure = QStringLiteral("网络错误");
const char quote = '"';
const int big = 1'000 + 0xFF'FF + u'x';
const QString marked = QCoreApplication::translate("Page", "已保存");
const char *noop = QT_TR_NOOP("已复制");
const QString raw = QStringLiteral(R"(原始 "文本")");
const QString unicode = u"统一码"_s;
}
void Page::run()
{
    setTitle(tr("保存") + tr(R"(关闭)"));
    qWarning() << "Could not open the file";
    emit notice(Error, QStringLiteral("Save failed"));
    emit notice(Error, QStringLiteral("HTTP %1").arg(status));
    emit notice(Success, tr("Saved"));
    toasts->showError(QStringLiteral("Copy failed"));
    throw AppException(QStringLiteral("The box is not open"));
}
"""

# (case, files, the "file:line: …" lines expected); files under src/ are checked, an allow-list
# and docs/screens.md only where a case gives one.
CASES = [
    ("backups by name",
     {"src/Page.qml~": "", "src/#page.cpp#": "", "src/.#page.h": "", "patch.orig": "", "patch.rej": "",
      "src/.Page.qml.swp": "", "src/Page.qml": "Item {}\n", "docs/notes~draft/read.md": ""},
     ["src/Page.qml~: editor or merge leftover; delete it (.gitignore keeps it out)",
      "src/#page.cpp#: editor or merge leftover; delete it (.gitignore keeps it out)",
      "src/.#page.h: editor or merge leftover; delete it (.gitignore keeps it out)",
      "patch.orig: editor or merge leftover; delete it (.gitignore keeps it out)",
      "patch.rej: editor or merge leftover; delete it (.gitignore keeps it out)",
      "src/.Page.qml.swp: editor or merge leftover; delete it (.gitignore keeps it out)"]),
    ("QML texts outside qsTr",
     {"src/app/features/home/Page.qml": QML_PAGE},
     ['src/app/features/home/Page.qml:8: English text in emptyText: outside qsTr(): "Nothing here"',
      'src/app/features/home/Page.qml:15: Chinese text outside qsTr(): "保存"',
      'src/app/features/home/Page.qml:18: English text in text: outside qsTr(): "Saved"',
      "src/app/features/home/Page.qml:21: English text in placeholderText: outside qsTr(): \"Search\"",
      'src/app/features/home/Page.qml:22: English text in ToolTip.text: outside qsTr(): "Copy"',
      'src/app/features/home/Page.qml:27: Chinese text outside qsTr(): "请输入名称"',
      'src/app/features/home/Page.qml:28: English message outside qsTr(): "Save failed"']),
    ("C++ texts outside tr",
     {"src/app/features/home/page.cpp": CPP_SOURCE},
     ['src/app/features/home/page.cpp:5: Chinese text outside tr(): "网络错误"',
      'src/app/features/home/page.cpp:10: Chinese text outside tr(): "原始 "文本""',
      'src/app/features/home/page.cpp:11: Chinese text outside tr(): "统一码"',
      'src/app/features/home/page.cpp:17: English message outside tr(): "Save failed"',
      'src/app/features/home/page.cpp:20: English message outside tr(): "Copy failed"']),
    ("allow-list: seed files and one-language texts; an unused entry fails",
     {"src/app/database/seed/defaulttemplates.cpp": 'const auto name = QStringLiteral("基础优化");\n',
      "src/app/features/home/Page.qml": 'Item {\n    Text { text: "Quorvel" }\n    Text { text: "我的千问 " }\n'
                                        '    Text { text: "加载失败: " }\n}\n',
      "scripts/check-tree-allow.txt": "# seed data\n"
                                      "file | defaulttemplates.cpp | built-in templates\n"
                                      "text | Quorvel | the product's name\n"
                                      "text | 我的千问 | a hint in one language\n"
                                      "text | 已删除 | no longer shown\n"},
     ['src/app/features/home/Page.qml:4: Chinese text outside qsTr(): "加载失败: "',
      'allow-list: the text entry "已删除" matches nothing; remove it']),
]

SINGLETON_HEADER = """#pragma once
class {name} : public QObject {{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
}};
"""
DOC_TREE = {
    "src/app/features/home/CMakeLists.txt":
        "qt_add_qml_module(home URI Quorvel.Home SOURCES clipboardaccess.h ../shared/sharedstate.h)\n",
    "src/app/features/home/clipboardaccess.h": SINGLETON_HEADER.format(name="ClipboardAccess"),
    "src/app/features/home/state/homestate.h": SINGLETON_HEADER.format(name="HomeState"),
    "src/app/features/shared/sharedstate.h": SINGLETON_HEADER.format(name="SharedState"),
    "src/app/features/shared/plain.h": "#pragma once\nclass Plain : public QObject { QML_ELEMENT };\n",
    "docs/screens.md": "# Screens\n\n<!-- singletons: scripts/check-tree --write-doc writes this list -->\n"
                       "- Quorvel.Home: `ClipboardAccess`\n- Quorvel.Gone: `OldNotifier`\n"
                       "<!-- end of singletons -->\n\n"
                       "`HomeState` (`Quorvel.Home`, `features/home/state/`) takes `params`; `<PageName>.qml`.\n"
                       "Moved away: `OldController` of `Quorvel.Gone` in `features/gone/old.h`.\n",
}
DOC_EXPECTED = "- Quorvel.Home: `ClipboardAccess`, `HomeState`, `SharedState`"
DOC_STALE_NAMES = ["docs/screens.md:9: OldController is not in the sources",
                   "docs/screens.md:9: the QML module Quorvel.Gone is not in the tree",
                   "docs/screens.md:9: the path features/gone/old.h is not in the tree"]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def run_checker(root, *extra):
    result = subprocess.run([sys.executable, CHECKER, "--root", root, *extra], capture_output=True, text=True)
    reported = [line for line in result.stdout.splitlines() if not line.startswith("check-tree:")]
    return result, reported


class CheckTreeTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                result, reported = run_checker(root)
                self.assertEqual(sorted(reported), sorted(expected), result.stdout + result.stderr)
                self.assertEqual(result.returncode, 1 if expected else 0, result.stdout + result.stderr)

    @unittest.skipUnless(shutil.which("git"), "git is not installed")
    def test_a_checkout_is_judged_by_what_git_tracks(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"src/Page.qml~": "", "src/Card.qml~": "", "src/Page.qml": "Item {}\n"})
            git = ["git", "-C", root, "-c", "user.name=t", "-c", "user.email=t@t"]
            subprocess.run(git + ["init", "-q"], check=True)
            subprocess.run(git + ["add", "src/Page.qml", "src/Card.qml~"], check=True)
            result, reported = run_checker(root)
            self.assertEqual(reported, ["src/Card.qml~: editor or merge leftover; delete it (.gitignore keeps it out)"],
                             result.stdout + result.stderr)

    def test_singleton_list_is_checked_and_rewritten(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, DOC_TREE)
            result, reported = run_checker(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertEqual(sorted(reported), sorted(DOC_STALE_NAMES + [
                "docs/screens.md: the singleton list differs from the QML_SINGLETON classes of the tree "
                "(scripts/check-tree --write-doc rewrites it):",
                f"  missing: {DOC_EXPECTED}",
                "  stale:   - Quorvel.Home: `ClipboardAccess`",
                "  stale:   - Quorvel.Gone: `OldNotifier`"]), result.stdout)

            # The list is rewritten in place; names in the prose are left to the writer.
            result, reported = run_checker(root, "--write-doc")
            self.assertEqual(sorted(reported), sorted(DOC_STALE_NAMES), result.stdout + result.stderr)
            with open(os.path.join(root, "docs/screens.md"), encoding="utf-8") as f:
                doc = f.read()
            self.assertIn(f"writes this list -->\n{DOC_EXPECTED}\n<!-- end of singletons -->\n\n`HomeState`", doc)
            with open(os.path.join(root, "docs/screens.md"), "w", encoding="utf-8") as f:
                f.write(doc.split("Moved away")[0])
            result, reported = run_checker(root)
            self.assertEqual((result.returncode, reported), (0, []), result.stdout)


if __name__ == "__main__":
    unittest.main()
