#pragma once
// The billing office's two reference lists: the payment-plan codes of the tuition (or
// after-school) accounts with their meanings, then every billing code with its default amount
// and text.
namespace qm {

void BLPC();
void ASPC();

} // namespace qm
