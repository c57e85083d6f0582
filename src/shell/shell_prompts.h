#pragma once
// The program's prompts: Qt's boxes, and the error screen FRMTERR for the error display.
#include "platform/prompts.h"

namespace qm {

bool showErrorWindow(const ErrorScreenRequest& request);

class ShellPrompts : public WidgetPrompts {
public:
    bool errorScreen(const ErrorScreenRequest& request) override { return showErrorWindow(request); }
};

} // namespace qm
