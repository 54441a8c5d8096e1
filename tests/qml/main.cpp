// Runs one Qt Quick Test file of the shell and the interface kit (given with -input).
#include "shelltestsetup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(shell, quorvel::ShellTestSetup)
