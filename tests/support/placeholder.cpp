// Test helpers live here (glyph-string readers, design-state fixture, read-back).
namespace ludmark::test {}
