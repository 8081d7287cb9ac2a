// Benchmark: write and zip a large package.
//
// Writes N slides of M shapes each through KSXMLFileWriter (text boxes, freeforms and pictures
// shaped like the slide writer's output), then the package and presentation parts, then zips the
// package folder, and prints the seconds of each phase and the peak memory. As a yardstick for
// the writer it also writes the very same slide bytes again with one buffered write per file.
//
//   bench_package_write [--slides N] [--shapes M] [--trace] [--buffered-trace] [--keep]
//
// --trace leaves the KS object family's trace lines on (they go to standard error, as in the
// window program); by default they are off, as in the command-line converter.
// --buffered-trace does the same with standard error fully buffered, to show what the trace
// costs in system calls rather than in formatting.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "pptx/KSXMLFileWriter.h"
#include "pptx/PackageParts.h"
#include "pptx/PartFiles.h"
#include "pptx/ZipFolder.h"

namespace {

using tessaly::pptx::XMLPartFile;
using Clock = std::chrono::steady_clock;

// These defaults make 25000 shapes. Fifty shapes are five full cycles, so a slide gets 30 text
// boxes, 15 freeforms and 5 pictures.
constexpr int kDefaultSlides = 500;
constexpr int kDefaultShapesPerSlide = 50;
// Mix of shapes on a slide, out of every ten: six text boxes, three freeforms, one picture.
constexpr int kShapeCycle = 10;
// The two counts must add up to less than kShapeCycle; what they leave over, here one in ten,
// becomes pictures in writeSlide().
constexpr int kTextBoxesPerCycle = 6;
constexpr int kFreeformsPerCycle = 3;
// A freeform's outline: points per path.
constexpr int kFreeformPoints = 12;
// Page geometry used for the shapes, in EMU (a US Letter page).
constexpr int kPageWidthEmu = 7772400;
// At 12700 EMU to the point this is 792 points, and the width above is 612. Both match the slide
// size that main() puts into PresentationInfo, so a change here needs one there.
constexpr int kPageHeightEmu = 10058400;
// Buffer for standard error with --buffered-trace, in bytes.
constexpr std::size_t kTraceBufferSize = 1 << 20;

// Used for all phases, on a clock that does not jump with the system time.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string number(long long value) { return std::to_string(value); }

// Writes an element that has attributes at most and no children. The values are strings owned by
// the caller's argument list, which lives until the call ends, so the c_str() pointers stay valid
// while they are written.
void writeEmpty(KSXMLFileWriter& w, const char* name,
                std::initializer_list<std::pair<const char*, std::string>> attributes) {
    w.writeStartElement(name);
    for (const auto& [attribute, value] : attributes) {
        w.writeAttribute(attribute, value.c_str());
    }
    w.writeEndElement();
}

// Spreads the shapes by their id, one point to the right and two points down for each, and starts
// again at the page edge. Id 2 lands at 25400, 50800; x returns to 0 at id 612 and y at id 396.
// The size grows by one EMU per id, so the numbers differ from shape to shape.
void writeTransform(KSXMLFileWriter& w, int index) {
    w.writeStartElement("a:xfrm");
    writeEmpty(w, "a:off",
               {{"x", number(index * 12700 % kPageWidthEmu)}, {"y", number(index * 25400 % kPageHeightEmu)}});
    writeEmpty(w, "a:ext", {{"cx", number(2540000 + index)}, {"cy", number(381000 + index)}});
    w.writeEndElement();
}

// The heaviest of the three shapes: two paragraphs of two runs each, every run with its own font,
// size and colour. The child order (nvSpPr, spPr, txBody) is fixed by the PresentationML schema,
// and each start call needs its matching end call, or the following shapes would nest inside this
// one.
void writeTextBox(KSXMLFileWriter& w, int id) {
    w.writeStartElement("p:sp");
    w.writeStartElement("p:nvSpPr");
    writeEmpty(w, "p:cNvPr", {{"id", number(id)}, {"name", "TextBox 1"}});
    writeEmpty(w, "p:cNvSpPr", {{"txBox", "1"}});
    writeEmpty(w, "p:nvPr", {});
    w.writeEndElement();
    w.writeStartElement("p:spPr");
    writeTransform(w, id);
    w.writeStartElement("a:prstGeom");
    w.writeAttribute("prst", "rect");
    writeEmpty(w, "a:avLst", {});
    w.writeEndElement();
    writeEmpty(w, "a:noFill", {});
    w.writeEndElement();
    w.writeStartElement("p:txBody");
    w.writeStartElement("a:bodyPr");
    // The attributes have to be written before the spAutoFit child, because they belong to the
    // start tag of bodyPr.
    for (const char* attribute : {"lIns", "tIns", "rIns", "bIns", "rtlCol"}) {
        w.writeAttribute(attribute, "0");
    }
    writeEmpty(w, "a:spAutoFit", {});
    w.writeEndElement();
    writeEmpty(w, "a:lstStyle", {});
    for (int paragraph = 0; paragraph < 2; ++paragraph) {
        w.writeStartElement("a:p");
        w.writeStartElement("a:pPr");
        w.writeStartElement("a:lnSpc");
        writeEmpty(w, "a:spcPts", {{"val", "1400"}});
        w.writeEndElement();
        w.writeEndElement();
        for (int run = 0; run < 2; ++run) {
            w.writeStartElement("a:r");
            w.writeStartElement("a:rPr");
            w.writeAttribute("sz", "1200");
            w.writeAttribute("dirty", "0");
            // The first run of a paragraph is bold and the second is not, so neighbouring runs
            // differ in their properties as in mixed text.
            w.writeAttribute("b", run == 0 ? "1" : "0");
            w.writeAttribute("i", "0");
            w.writeStartElement("a:solidFill");
            writeEmpty(w, "a:srgbClr", {{"val", "1F497D"}});
            w.writeEndElement();
            writeEmpty(w, "a:latin", {{"typeface", "Times New Roman"}});
            writeEmpty(w, "a:cs", {{"typeface", "Times New Roman"}});
            w.writeEndElement();
            w.writeStartElement("a:t");
            // The characters & and < cannot stand as they are in XML text, so the sample is more
            // than a plain copy of letters.
            w.writeString("The quick brown fox jumps over the lazy dog & \"friends\" <again> ");
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
}

// Writes a closed outline with a fill and a line one point wide (12700 EMU). Many small elements
// with numeric attributes make it a different load from the text boxes, where strings dominate.
void writeFreeform(KSXMLFileWriter& w, int id) {
    w.writeStartElement("p:sp");
    w.writeStartElement("p:nvSpPr");
    writeEmpty(w, "p:cNvPr", {{"id", number(id)}, {"name", "Freeform" + number(id)}});
    writeEmpty(w, "p:cNvSpPr", {});
    writeEmpty(w, "p:nvPr", {});
    w.writeEndElement();
    w.writeStartElement("p:spPr");
    writeTransform(w, id);
    w.writeStartElement("a:custGeom");
    writeEmpty(w, "a:avLst", {});
    writeEmpty(w, "a:gdLst", {});
    writeEmpty(w, "a:ahLst", {});
    writeEmpty(w, "a:cxnLst", {});
    writeEmpty(w, "a:rect", {{"l", "0"}, {"t", "0"}, {"r", "r"}, {"b", "b"}});
    w.writeStartElement("a:pathLst");
    w.writeStartElement("a:path");
    // The path's own coordinate space, which DrawingML stretches over the size given by
    // writeTransform(). The points below must stay within these two values to stay inside the
    // shape.
    w.writeAttribute("w", "2540000");
    w.writeAttribute("h", "381000");
    for (int point = 0; point < kFreeformPoints; ++point) {
        w.writeStartElement(point == 0 ? "a:moveTo" : "a:lnTo");
        // The x step is a twelfth of the path width, so the last point, 11, lies at 2328326 of
        // 2540000. With twelve points y reaches 87109 and the remainder does not yet act; it keeps
        // y below the path height if kFreeformPoints is raised.
        writeEmpty(w, "a:pt", {{"x", number(point * 211666)}, {"y", number((point * 7919) % 381000)}});
        w.writeEndElement();
    }
    writeEmpty(w, "a:close", {});
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement("a:solidFill");
    writeEmpty(w, "a:srgbClr", {{"val", "C0504D"}});
    w.writeEndElement();
    w.writeStartElement("a:ln");
    w.writeAttribute("w", "12700");
    w.writeStartElement("a:solidFill");
    writeEmpty(w, "a:srgbClr", {{"val", "000000"}});
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

// The smallest number of calls of the three shapes, with no loop. It is the one that uses the r:
// prefix, which writeSlide() must therefore declare. The schema puts blipFill before spPr here,
// unlike the order in a p:sp.
void writePicture(KSXMLFileWriter& w, int id) {
    w.writeStartElement("p:pic");
    w.writeStartElement("p:nvPicPr");
    writeEmpty(w, "p:cNvPr", {{"id", number(id)}, {"name", "Picture" + number(id)}});
    w.writeStartElement("p:cNvPicPr");
    writeEmpty(w, "a:picLocks", {});
    w.writeEndElement();
    writeEmpty(w, "p:nvPr", {});
    w.writeEndElement();
    w.writeStartElement("p:blipFill");
    writeEmpty(w, "a:blip", {{"r:embed", "rId2"}, {"cstate", "print"}});
    writeEmpty(w, "a:srcRect", {});
    w.writeStartElement("a:stretch");
    writeEmpty(w, "a:fillRect", {});
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement("p:spPr");
    w.writeAttribute("bwMode", "auto");
    writeTransform(w, id);
    w.writeStartElement("a:prstGeom");
    w.writeAttribute("prst", "rect");
    writeEmpty(w, "a:avLst", {});
    w.writeEndElement();
    writeEmpty(w, "a:noFill", {});
    w.writeEndElement();
    w.writeEndElement();
}

// Produces two parts for a slide, the slide itself and its relationships. Slide numbers start at 1
// and both file names must carry the same number, since a package reader finds the relationships
// by the slide's name. Both folders must exist already; main() creates them before timing.
void writeSlide(const KSString& packageFolder, int slide, int shapes) {
    const KSString path =
        tessaly::pptx::partPath(packageFolder, KSString(KSFormat, "ppt/slides/slide%d.xml", slide).c_str());
    XMLPartFile part(path);
    KSXMLFileWriter& w = part.writer();
    // The prefixes are declared before the root element starts, because p:sld already uses one of
    // them.
    w.declareNamespace("a", tessaly::pptx::kDrawingMLNamespace);
    w.declareNamespace("r", tessaly::pptx::kRelationshipIdNamespace);
    w.declareNamespace("p", tessaly::pptx::kPresentationMLNamespace);
    w.writeStartElement("p:sld");
    w.writeStartElement("p:cSld");
    w.writeStartElement("p:spTree");
    w.writeStartElement("p:nvGrpSpPr");
    writeEmpty(w, "p:cNvPr", {{"id", "1"}, {"name", ""}});
    writeEmpty(w, "p:cNvGrpSpPr", {});
    writeEmpty(w, "p:nvPr", {});
    w.writeEndElement();
    writeEmpty(w, "p:grpSpPr", {});
    for (int shape = 0; shape < shapes; ++shape) {
        // Id 1 belongs to the shape tree's own group above, so the shapes count from 2 and stay
        // unique on the slide.
        const int id = shape + 2;
        // The position in the cycle picks the shape: 0 to 5 text box, 6 to 8 freeform, 9 picture.
        // Shape 17 has kind 7 and becomes a freeform with id 19.
        const int kind = shape % kShapeCycle;
        if (kind < kTextBoxesPerCycle) {
            writeTextBox(w, id);
        } else if (kind < kTextBoxesPerCycle + kFreeformsPerCycle) {
            writeFreeform(w, id);
        } else {
            writePicture(w, id);
        }
    }
    // The elements p:sld, p:cSld and p:spTree are still open here and have no end calls of their
    // own; ending the document has to close them.
    w.writeEndDocument();

    const KSString rels =
        tessaly::pptx::partPath(packageFolder, KSString(KSFormat, "ppt/slides/_rels/slide%d.xml.rels", slide).c_str());
    XMLPartFile relsPart(rels);
    KSXMLFileWriter& r = relsPart.writer();
    r.writeStartElement("Relationships");
    r.writeAttribute("xmlns", tessaly::pptx::kRelationshipsNamespace);
    // The target is relative to the slide's folder, so from ppt/slides/ it leads to
    // ppt/slideLayouts/slideLayout2.xml.
    tessaly::pptx::writeRelationship(r, "rId1",
                                     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout",
                                     "../slideLayouts/slideLayout2.xml");
}

// Writes every slide file again from memory with one buffered write each: the I/O floor.
double rewriteSlidesBuffered(const std::string& packageFolder, const std::string& scratchFolder, int slides,
                             long long* bytes) {
    // All slides are read into memory and the folder is made before the timer starts, so the
    // result holds just opening, writing and closing. Memory use grows by the whole slide text,
    // which is why main() samples the peak before calling this.
    std::vector<std::string> contents;
    for (int slide = 1; slide <= slides; ++slide) {
        std::string text;
        // The sizes are added to *bytes, so the caller must set it to zero first.
        tessaly::platform::readFile(packageFolder + "ppt/slides/slide" + std::to_string(slide) + ".xml", text);
        *bytes += static_cast<long long>(text.size());
        contents.push_back(std::move(text));
    }
    tessaly::platform::makeDirectories(scratchFolder);
    const Clock::time_point start = Clock::now();
    for (int slide = 1; slide <= slides; ++slide) {
        const std::string path = scratchFolder + "slide" + std::to_string(slide) + ".xml";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr) {
            // Slides are numbered from 1 but stored from index 0. The whole file goes out in one
            // call, without any formatting.
            std::fwrite(contents[slide - 1].data(), 1, contents[slide - 1].size(), file);
            std::fclose(file);
        }
    }
    return secondsSince(start);
}

// This is the highest value since the process started and never falls again, so the moment of the
// call decides which phases it covers.
long peakMemoryKilobytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

// atoi() gives 0 for text without a leading number, so "abc", "0" and "-3" all yield the fallback,
// while "12x" yields 12. In main() the fallback is the current value, so a bad argument leaves the
// default or an earlier option in force.
int parsePositive(const char* text, int fallback) {
    const int value = std::atoi(text);
    return value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    int slides = kDefaultSlides;
    int shapes = kDefaultShapesPerSlide;
    bool trace = false;
    bool bufferedTrace = false;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        // A value option in last place has no value to take. It fails this test, falls through to
        // the final branch and ends in the usage line with exit code 2.
        if (std::strcmp(argv[i], "--slides") == 0 && i + 1 < argc) {
            slides = parsePositive(argv[++i], slides);
        } else if (std::strcmp(argv[i], "--shapes") == 0 && i + 1 < argc) {
            shapes = parsePositive(argv[++i], shapes);
        } else if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else if (std::strcmp(argv[i], "--buffered-trace") == 0) {
            // Buffering makes sense only with trace lines, so this option turns them on too, and
            // the report below can rely on that.
            trace = true;
            bufferedTrace = true;
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else {
            std::fprintf(stderr, "usage: %s [--slides N] [--shapes M] [--trace] [--buffered-trace] [--keep]\n",
                         argv[0]);
            return 2;
        }
    }
    KSSetTraceEnabled(trace);
    if (bufferedTrace) {
        // The buffer must be set before anything is written to standard error, hence its place
        // ahead of all the work. The C library allocates the 1 MiB itself and writes out the
        // remainder at exit.
        std::setvbuf(stderr, nullptr, _IOFBF, kTraceBufferSize);
    }

    const std::string base = tessaly::platform::makePrivateTempFolder("tessaly-bench-");
    // An empty base would turn the paths below into relative ones and put the package into the
    // current directory, so the run stops here.
    if (base.empty()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    // The package, the archive and the scratch copies all lie under base, so one removal at the
    // end clears them. The trailing slash is needed because part names are appended directly.
    const std::string packageFolder = base + "~TessalyFiles/";
    const KSString folder(packageFolder.c_str());
    tessaly::platform::makeDirectories(packageFolder + "ppt/slides/_rels/");

    // Covers the slides, the parts and the archive. The variable start below is set again for each
    // phase.
    const Clock::time_point totalStart = Clock::now();
    Clock::time_point start = Clock::now();
    for (int slide = 1; slide <= slides; ++slide) {
        writeSlide(folder, slide, shapes);
    }
    const double slideSeconds = secondsSince(start);

    start = Clock::now();
    tessaly::pptx::PresentationInfo info;
    info.slideCount = slides;
    info.slideWidth = 612.0f;
    info.slideHeight = 792.0f;
    std::string failure;
    const bool partsWritten = tessaly::pptx::writePackageParts(folder, info, failure);
    const double partsSeconds = secondsSince(start);

    start = Clock::now();
    // The archive lies beside the package folder and not in it, so it cannot become part of its
    // own contents.
    const std::string zipPath = base + "ziptest.zip";
    // If the parts failed, zipping is skipped and failure keeps the first reason. A false result
    // therefore stands for a fault in either step, and the zip time is then close to zero.
    const bool zipped = partsWritten && tessaly::pptx::zipFolder(KSString(zipPath.c_str()), folder, failure);
    const double zipSeconds = secondsSince(start);
    const double totalSeconds = secondsSince(totalStart);
    // Taken before the rewrite below, which holds every slide in memory and would raise the peak
    // beyond what writing and zipping needed.
    const long peak = peakMemoryKilobytes();

    long long slideBytes = 0;
    // Runs after totalSeconds is fixed, so the yardstick adds nothing to the total. It reads the
    // slides back from the package folder, which must still exist.
    const double floorSeconds = rewriteSlidesBuffered(packageFolder, base + "scratch/", slides, &slideBytes);
    const long long zipBytes = tessaly::platform::fileSize(zipPath);

    std::printf("package: %d slides x %d shapes, %.1f MB of slide XML, archive %.1f MB%s\n", slides, shapes,
                static_cast<double>(slideBytes) / 1e6, static_cast<double>(zipBytes) / 1e6,
                zipped ? "" : " (FAILED)");
    if (!zipped) std::fprintf(stderr, "%s\n", failure.c_str());
    std::printf("trace lines: %s\n", !trace          ? "off"
                                     : bufferedTrace ? "on (standard error, buffered)"
                                                     : "on (standard error)");
    std::printf("write slides (KSXMLFileWriter): %8.3f s\n", slideSeconds);
    std::printf("  same bytes, one write per file: %8.3f s\n", floorSeconds);
    std::printf("write package parts:            %8.3f s\n", partsSeconds);
    std::printf("zip package folder:             %8.3f s\n", zipSeconds);
    std::printf("total (write and zip):          %8.3f s\n", totalSeconds);
    // The peak comes in kilobytes and is divided by 1024, so 204800 prints as 200.0. The package
    // sizes above are divided by a million instead.
    std::printf("peak memory:                    %8.1f MB\n", static_cast<double>(peak) / 1024.0);

    // With --keep the whole base folder stays, including the archive and the scratch copies, and
    // its path is printed so that it can be found.
    if (keep) {
        std::printf("kept: %s\n", base.c_str());
    } else {
        tessaly::platform::removeFolderRecursive(base);
    }
    return zipped ? 0 : 1;
}
