 0 
 0 
Base Scenario
ALM00
