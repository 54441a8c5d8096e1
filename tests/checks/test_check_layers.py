#!/usr/bin/env python3
"""scripts/check-layers on small fixture trees: what it reports and what it accepts."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

MODULES = {
    "src/app/core/routing/CMakeLists.txt": "qt_add_qml_module(quorvel_routing\n    URI Quorvel.Routing\n)\n",
    "src/app/core/theme/CMakeLists.txt": "qt_add_qml_module(quorvel_theme URI Quorvel.Theme VERSION 1.0)\n",
    "src/app/features/common/glass/CMakeLists.txt": "qt_add_qml_module(quorvel_glass\n    URI Quorvel.Glass)\n",
    "src/app/features/home/CMakeLists.txt": "# URI Quorvel.Commented\nqt_add_qml_module(home URI Quorvel.Home)\n",
    "src/app/storage/box/boxstore.h": "#pragma once\n",
    "src/app/database/appdatabase.h": "#pragma once\n",
    "src/app/core/di/providercontainer.h": "#pragma once\n",
    "src/app/features/history/historyrepository.h": "#pragma once\n",
    "src/host/hostplatform.h": "#pragma once\n",
    "src/host/windows/console.h": "#pragma once\n",
}

# (case, files added to MODULES, the "file:line: message" lines expected)
CASES = [
    ("upward include by bare name",
     {"src/app/core/bootstrap/boot.cpp": '#include "di/providercontainer.h"\n#include "boxstore.h"\n'},
     ["src/app/core/bootstrap/boot.cpp:2: core includes src/app/storage/box/boxstore.h from storage"]),
    ("upward include by relative path",
     {"src/app/storage/box/box.cpp": '#include "../../database/appdatabase.h"\n'},
     ["src/app/storage/box/box.cpp:1: storage includes src/app/database/appdatabase.h from database"]),
    ("upward QML import",
     {"src/app/core/routing/Page.qml": "import QtQuick\nimport Quorvel.Theme\nimport Quorvel.Glass\nItem {}\n"},
     ["src/app/core/routing/Page.qml:3: core imports Quorvel.Glass (src/app/features/common/glass) from features"]),
    ("downward include and import",
     {"src/app/features/home/home.cpp":
          '#include "appdatabase.h"\n#include "di/providercontainer.h"\n#include <QObject>\n#include "home_qmltyperegistrations.h"\n',
      "src/app/features/home/HomePage.qml": "import Quorvel.Routing\nimport Quorvel.Glass\nimport Quorvel.Home\nItem {}\n",
      "src/cli/main.cpp": '#include "appdatabase.h"\n#include "historyrepository.h"\n'},
     []),
    ("kit reaches another feature or the router",
     {"src/app/features/common/glass/bar.cpp": '#include "historyrepository.h"\n#include "di/providercontainer.h"\n',
      "src/app/features/common/glass/Bar.qml": "import Quorvel.Theme\nimport Quorvel.Routing\nimport Quorvel.Home\n"},
     ["src/app/features/common/glass/bar.cpp:1: common kit includes "
      "src/app/features/history/historyrepository.h from feature history",
      "src/app/features/common/glass/Bar.qml:2: common kit imports Quorvel.Routing (the router)",
      "src/app/features/common/glass/Bar.qml:3: common kit imports Quorvel.Home (src/app/features/home) "
      "from feature home"]),
    ("cli and host stay apart; a header beside the file wins",
     {"src/cli/console.h": "#pragma once\n",
      "src/cli/cli.cpp": '#include "console.h"\n#include "hostplatform.h"\n'},
     ["src/cli/cli.cpp:2: cli includes src/host/hostplatform.h from host"]),
]


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in {**MODULES, **files}.items():
                    full = os.path.join(root, path)
                    os.makedirs(os.path.dirname(full), exist_ok=True)
                    with open(full, "w", encoding="utf-8") as f:
                        f.write(text)
                result = run_checker(root)
                reported = [line for line in result.stdout.splitlines() if not line.startswith("check-layers:")]
                self.assertEqual(sorted(reported), sorted(expected), result.stdout + result.stderr)
                self.assertEqual(result.returncode, 1 if expected else 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
