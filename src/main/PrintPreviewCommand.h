// lumis print-preview: a hard copy's printer stream shown as the page it
// prints, in a PNG picture.
#pragma once

namespace lumis::cli {

int PrintPreviewMain(int argc, char** argv);

}  // namespace lumis::cli
