#pragma once
// FRMASEB, the after-school accounts ("ASEB") and payments ("ASEP"): the accounts screen in
// its after-school configuration, on ASBL.L and the roster ASDF.L, with 24 payment slots, the
// tuition charged by the child's hours at the hourly rate, and the ASBILL journals.
#include "billing/accounts_screen.h"

namespace qm {

class FRMASEB : public FRMBLEP {
    Q_OBJECT
public:
    explicit FRMASEB(QWidget* parent = nullptr);
    static const AccountScreenConfig& afterSchoolConfig();
};

} // namespace qm
