#pragma once
// The after-school panel's editing and payment steps that open a screen of their own: the step's
// code, the panel's button and the screen's form.

namespace qm::test {

struct AfterSchoolStep {
    const char* code;
    const char* button;
    const char* form;
};

inline constexpr AfterSchoolStep kAfterSchoolSteps[] = {
    {"ASEC", "CMDASEC", "FRMATED"}, {"ASEO", "CMDASEO", "FRMBLEC"}, {"ASES", "CMDASES", "FRMASED"},
    {"ASEM", "CMDASEM", "FRMBLEM"}, {"ASEA", "CMDASEA", "FRMASEA"}, {"ASEB", "CMDASEB", "FRMASEB"},
    {"ASEP", "CMDASEY", "FRMASEB"}, {"ASBB", "CMDASBB", "FRMBLBB"}, {"ASCF", "CMDASCF", "FRMASCF"}};

} // namespace qm::test
