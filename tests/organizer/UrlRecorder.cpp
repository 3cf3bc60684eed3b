/*
 * Appends each received URL, so repeats and call order are kept.
 */
#include "UrlRecorder.h"

namespace trovex::test {

void UrlRecorder::Open(const QUrl& url) { opened.append(url); }

}  // namespace trovex::test
