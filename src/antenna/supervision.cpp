#include "antenna/supervision.h"

#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

void ShowSupervisionLine(Screen& s, const Configuration& c) {
    const double az = c.AzSupervisionTime, el = c.ElSupervisionTime;
    s.TextColor(12);
    if (az > 0 && el > 0) {
        if (c.AzLock && c.ElLock)
            WriteAt(s, 9, 13, cp437("AZ- ja EL-ohjausvalvonta. AZ- ja EL-ohjauslukitus, poisto <F8>"));
        else if (c.AzLock)
            WriteAt(s, 12, 13, cp437("AZ- ja EL-ohjausvalvonta.  AZ-ohjauslukitus, poisto <F8>"));
        else if (c.ElLock)
            WriteAt(s, 12, 13, cp437("AZ- ja EL-ohjausvalvonta.  EL-ohjauslukitus, poisto <F8>"));
        else
            WriteAt(s, 18, 13, cp437("AZ- ja EL-ohjausvalvonta. Ei ohjauslukitusta"));
    } else if (az > 0 && el == 0) {
        if (c.AzLock)
            WriteAt(s, 16, 13, cp437("AZ-ohjausvalvonta. AZ-ohjauslukitus, poisto <F8>"));
        else
            WriteAt(s, 24, 13, cp437("AZ-ohjausvalvonta, ei lukitusta"));
    } else if (az == 0 && el > 0) {
        if (c.ElLock)
            WriteAt(s, 16, 13, cp437("EL-ohjausvalvonta. EL-ohjauslukitus, poisto <F8>"));
        else
            WriteAt(s, 24, 13, cp437("EL-ohjausvalvonta, ei lukitusta"));
    } else if (az == 0 && el == 0) {
        WriteAt(s, 26, 13, cp437("Ei antennien ohjausvalvontaa"));
    }
}

}  // namespace kiertola
