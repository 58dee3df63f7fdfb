#pragma once

// Registers the print road's resources (the style sheets of its small
// windows), which live in the core library; calling it links them in.
void initTaskResources();
