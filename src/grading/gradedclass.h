#pragma once

#include "experiments/definition.h"
#include "grading/classtemplate.h"

namespace grading {

// The empty class sheet of an experiment: 学号, then every reading column
// under the header name the sheet reader finds it by; an experiment that
// standardises in groups with room for three (草酸初始质量1 … 标定体积3).
ClassTemplate classTemplate(const experiments::ExperimentDefinition &experiment);

} // namespace grading
