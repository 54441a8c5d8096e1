#pragma once

// The four tables' row records, partial-row records and row helpers.
#include "aiappconfig.h"
#include "apiconfig.h"
#include "optimizationhistory.h"
#include "prompttemplate.h"
#include "schema.h"
#include "sqlrows.h"
