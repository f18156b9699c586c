#pragma once

// The set-up every result list of the program shares: four columns, the row pictures, check
// boxes, the skinned blue-lettered header, full-row selection and grid lines.

#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::app {

// captions: the four column captions ("Name", "Path", "Size", "Status" for file rows).
void SetUpResultList(controls::ucHyperListNG& list, const wchar_t* const* captions);

inline constexpr const wchar_t* kFileResultColumns[] = {L"Name", L"Path", L"Size", L"Status"};
inline constexpr const wchar_t* kRegistryResultColumns[] = {L"Registry Name", L"Registry Path",
                                                            L"Registry Size", L"Reg Status"};

}  // namespace delmo::app
