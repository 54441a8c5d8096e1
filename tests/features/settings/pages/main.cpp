/*
 * Runs the settings_pages QML tests, with SettingsPagesTestSetup doing the setup.
 */
#include "settingspagestesting.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(settings_pages, quorvel::SettingsPagesTestSetup)
