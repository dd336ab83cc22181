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

// What the head of a file (its title and the options line) writes after the
// display copy of the data: the composite part of a DataBar form that takes
// one, with the '|' it is typed after, where the design holds it apart from
// the data (the add-on field, or make's data after its '|'); empty where the
// data holds it already or there is none.  Bytes below 32 or above 127 are
// '-', as in the data.  So one datum is named alike however it was made.
std::string compositePartNamed();

}  // namespace ludmark
