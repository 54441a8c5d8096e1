/*
 * Runs the template screens' QML tests with TemplateTestSetup's extra helper.
 */
#include "templatetesting.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(template, quorvel::TemplateTestSetup)
