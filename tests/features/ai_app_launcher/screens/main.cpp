/*
 * Starts the ai_app_launcher QML test run, with AIAppTestSetup preparing it.
 */
#include "aiapptestservices.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(ai_app_launcher, quorvel::AIAppTestSetup)
