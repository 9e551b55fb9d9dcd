// Program-wide start-up of the foundation services lives here as it grows.
namespace qel {
void FoundationLinkAnchor() {}
}  // namespace qel
