/*
 * Defines the category object that the header declares, named kelvira.table for filter rules.
 */
#include "table/TableLog.h"

Q_LOGGING_CATEGORY(lcTable, "kelvira.table")
