// placeholder until the host library lands
namespace zuvan_ext_placeholder { int unused = 0; }
