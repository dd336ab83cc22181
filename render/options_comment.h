// The "%%Options:" comment line that every vector export carries: the type
// name, size, height, bar-width reduction, data, process colour and spot
// colour of the design, for the programs that place the exported artwork.
#pragma once

#include <string>

namespace ludmark {

// Writes the line into the open document (filRef) unchanged, ended by CR.
// Leaves ds.chMainCode2 cut to ds.len1 with trim32's replacements.
void saveAutoFormatData(int ignored);

// The line itself (also applies trim32 to ds.chMainCode2).
std::string optionsCommentLine();

}  // namespace ludmark
