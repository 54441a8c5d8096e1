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
    "src/app/features/history/data/historyrepository.h": "#pragma once\n",
    "src/app/features/history/presentation/CMakeLists.txt": "qt_add_qml_module(h URI Quorvel.HistoryState)\n",
    "src/app/features/history/presentation/historylistnotifier.h": "#pragma once\n",
    "src/app/features/history/screens/historyscreen.h": "#pragma once\n",
    "src/app/features/template/CMakeLists.txt": "qt_add_qml_module(t URI Quorvel.Template)\n",
    "src/app/features/template/data/templaterepository.h": "#pragma once\n",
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
     {"src/app/features/home/presentation/home.cpp":
          '#include "appdatabase.h"\n#include "di/providercontainer.h"\n#include <QObject>\n#include "home_qmltyperegistrations.h"\n',
      "src/app/features/home/presentation/HomePage.qml":
          "import Quorvel.Routing\nimport Quorvel.Glass\nimport Quorvel.Home\nItem {}\n",
      "src/cli/main.cpp": '#include "appdatabase.h"\n#include "historyrepository.h"\n'},
     []),
    ("kit reaches another feature or the router",
     {"src/app/features/common/glass/bar.cpp": '#include "historyrepository.h"\n#include "di/providercontainer.h"\n',
      "src/app/features/common/glass/Bar.qml": "import Quorvel.Theme\nimport Quorvel.Routing\nimport Quorvel.Home\n"},
     ["src/app/features/common/glass/bar.cpp:1: feature common includes "
      "src/app/features/history/data/historyrepository.h from feature history above it",
      "src/app/features/common/glass/Bar.qml:2: common kit imports Quorvel.Routing (the router)",
      "src/app/features/common/glass/Bar.qml:3: feature common imports Quorvel.Home (src/app/features/home) "
      "from feature home above it"]),
    ("a feature reaches a feature above it",
     {"src/app/features/template/presentation/TemplatePage.qml": "import Quorvel.Glass\nimport Quorvel.Home\n",
      "src/app/features/template/data/templaterepository.cpp": '#include "templaterepository.h"\n#include "historyrepository.h"\n'},
     ["src/app/features/template/presentation/TemplatePage.qml:2: feature template imports Quorvel.Home "
      "(src/app/features/home) from feature home above it",
      "src/app/features/template/data/templaterepository.cpp:2: feature template includes "
      "src/app/features/history/data/historyrepository.h from feature history above it"]),
    ("a feature's screens stand above the features its state is below",
     {"src/app/features/history/screens/HistoryListPage.qml": "import Quorvel.HistoryState\nimport Quorvel.Home\n",
      "src/app/features/history/screens/historyscreen.cpp":
          '#include "historyscreen.h"\n#include "presentation/historylistnotifier.h"\n#include "historyrepository.h"\n',
      "src/app/features/home/presentation/HomePage.qml": "import Quorvel.HistoryState\nimport Quorvel.Template\n"},
     []),
    ("inside a feature, presentation does not reach screens nor data domain",
     {"src/app/features/history/presentation/historylistnotifier.cpp":
          '#include "historylistnotifier.h"\n#include "screens/historyscreen.h"\n',
      "src/app/features/history/domain/historyusecases.h": "#pragma once\n",
      "src/app/features/history/data/historydao.cpp": '#include "domain/historyusecases.h"\n'},
     ["src/app/features/history/presentation/historylistnotifier.cpp:2: history/presentation includes "
      "src/app/features/history/screens/historyscreen.h from history/screens above it",
      "src/app/features/history/data/historydao.cpp:1: history/data includes "
      "src/app/features/history/domain/historyusecases.h from history/domain above it"]),
    ("a feature's source outside its layer folders",
     {"src/app/features/history/pages/HistoryPage.qml": "import QtQuick\n",
      "src/app/features/history/historymodel.cpp": "#include <QObject>\n",
      "src/app/features/common/glass/Glass.qml": "import QtQuick\n"},
     ["src/app/features/history/pages/HistoryPage.qml: outside the layer folders of feature history "
      "(data, domain, presentation, screens)",
      "src/app/features/history/historymodel.cpp: outside the layer folders of feature history "
      "(data, domain, presentation, screens)"]),
    ("a cycle between two features, and a feature outside the order",
     {"src/app/features/template/presentation/TemplatePage.qml": "import Quorvel.HistoryState\n",
      "src/app/features/history/presentation/HistoryPage.qml": "import Quorvel.Template\n",
      "src/app/features/extra/data/extra.cpp": '#include "templaterepository.h"\n'},
     ["src/app/features/template/presentation/TemplatePage.qml:1: feature template imports Quorvel.HistoryState "
      "(src/app/features/history/presentation) from feature history above it",
      "cycle among features: history, template",
      "src/app/features/extra/data/extra.cpp:1: feature extra includes src/app/features/template/data/templaterepository.h "
      "from feature template (extra is not in the feature order)"]),
    ("cli and host stay apart; a header beside the file wins",
     {"src/cli/console.h": "#pragma once\n",
      "src/cli/cli.cpp": '#include "console.h"\n#include "hostplatform.h"\n'},
     ["src/cli/cli.cpp:2: cli includes src/host/hostplatform.h from host"]),
]


def run_checker(root, *options):
    return subprocess.run([sys.executable, CHECKER, "--root", root, *options], capture_output=True, text=True)


def write_tree(root, files):
    for path, text in {**MODULES, **files}.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                result = run_checker(root)
                reported = [line for line in result.stdout.splitlines() if not line.startswith("check-layers:")]
                self.assertEqual(sorted(reported), sorted(expected), result.stdout + result.stderr)
                self.assertEqual(result.returncode, 1 if expected else 0, result.stdout + result.stderr)

    def test_edges_between_features_are_counted_and_upward_ones_marked(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "src/app/features/home/presentation/HomePage.qml": "import Quorvel.HistoryState\nimport Quorvel.Glass\n",
                "src/app/features/home/presentation/home.cpp": '#include "historylistnotifier.h"\n#include "templaterepository.h"\n',
                "src/app/features/template/data/templaterepository.cpp": '#include "historyrepository.h"\n',
            })
            result = run_checker(root, "--edges")
        edges = [line for line in result.stdout.splitlines() if line.startswith("edge:")]
        self.assertEqual(edges, ["edge: home -> common: 1", "edge: home -> history: 2",
                                 "edge: home -> template: 1", "edge: template -> history: 1 (upward)"])
        self.assertEqual(result.returncode, 1)


if __name__ == "__main__":
    unittest.main()
