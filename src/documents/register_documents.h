#pragma once
namespace qm {
// Registers the document print screen and the document, list and rule editors with the screen registry.
void registerDocumentScreens();
} // namespace qm
