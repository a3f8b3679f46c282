#pragma once

// The five start-up lines on standard output: a rule, the title, the
// subtitle, a rule and the platform.
void print_banner();
