// The backend of runs without a window.
#include "platform/host.h"

namespace platform::host {

// The backend of runs without a window: no events, nothing shown, a clipboard in memory.
namespace {
class HeadlessBackend : public Backend {
public:
    bool open(std::string&) override { return true; }
    void close() override {}
    void collect(std::vector<HostEvent>&) override {}
    void waitEvent(unsigned) override {}
    void present(int, int) override {}
    void setClipboard(const std::string& utf8) override { clipboard_ = utf8; }
    bool getClipboard(std::string& utf8) override {
        utf8 = clipboard_;
        return !clipboard_.empty();
    }
    bool hasClipboard() override { return !clipboard_.empty(); }

private:
    std::string clipboard_;
};
}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::host
