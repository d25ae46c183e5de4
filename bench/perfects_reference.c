/* The search of perfects written as plain C: the same loops over 16-bit
   values. */

#include <stdint.h>
#include <stdio.h>

int main(void)
{
    for (int16_t n = 1; n <= 10000; n++) {
        int16_t s = 0;
        for (int16_t d = 1; d <= n - 1; d++)
            if (n % d == 0)
                s += d;
        if (s == n)
            printf("%d\r\n", n);
    }
    return 0;
}
