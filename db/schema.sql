-- The tables, indexes and views, for SQLite and PostgreSQL alike.
--
-- Throughout: cod_empr is the company, cod_empl the employee, nro_cont the employee's contract and cod_conc the payroll
-- concept. act_usua, act_hora and act_esta tell who wrote a row, when, and in which state. A one-letter column that is
-- not described otherwise is a switch, on when it holds 'S'. Ranges of dates include both ends.
--
-- Only the columns of a key refuse null, and there are no foreign keys. Take care when adding a column: several
-- statements of the engine name columns without their table across a join.
--
-- Write one column to a line: on SQLite the installer gives each line that declares a TIMESTAMP a check of its form.

------------------------------------------------------------------------------------------------------------------------
-- Companies, users and calendars
------------------------------------------------------------------------------------------------------------------------

-- Companies.
CREATE TABLE gn_empre (
    cod_empr SMALLINT NOT NULL,
    ini_empr VARCHAR(10),      -- initials
    nom_empr VARCHAR(80),
    nit_empr BIGINT,           -- tax number
    pai_empr SMALLINT,         -- country; 1 is Colombia
    bmp_repo TEXT,             -- logo of the reports: a picture file in base64
    PRIMARY KEY (cod_empr)
);

-- Configuration flags.
CREATE TABLE gn_lumif (
    cod_vari VARCHAR(8),       -- Z and seven figures
    val_vari VARCHAR(20),
    tip_dato VARCHAR(1),       -- type of the value
    pai_vari SMALLINT,         -- country it applies to; 0 for all
    emp_vari SMALLINT          -- company it applies to; 0 for all
);
CREATE INDEX gn_lumif_lookup ON gn_lumif (emp_vari, pai_vari);

-- Users.
CREATE TABLE gn_usuar (
    cod_usua VARCHAR(8) NOT NULL,
    tip_usua VARCHAR(1),       -- 'D' has every right
    PRIMARY KEY (cod_usua)
);

-- Rights of a user on a program.
CREATE TABLE gn_permi (
    cod_usua VARCHAR(8),
    cod_prog VARCHAR(8),
    per_adic VARCHAR(1)        -- has the program's additional permissions
);
CREATE INDEX gn_permi_lookup ON gn_permi (UPPER(cod_usua), UPPER(cod_prog));

-- The notes that the users of a screen keep for a company: one free text for each form.
CREATE TABLE gn_notas (
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1),
    cod_empr SMALLINT NOT NULL,
    cod_form VARCHAR(30) NOT NULL, -- the form's name
    tex_nota TEXT,
    PRIMARY KEY (cod_empr, cod_form)
);

-- Names of the calendars.
CREATE TABLE gn_tipca (
    cod_empr SMALLINT NOT NULL,
    ini_tipc VARCHAR(2) NOT NULL, -- family; 'BI' for the calendars of employees
    cod_tipc SMALLINT NOT NULL,
    nom_tipc VARCHAR(30),
    PRIMARY KEY (cod_empr, ini_tipc, cod_tipc)
);

-- Days of each calendar. The family ends the key because some readers do not name it.
CREATE TABLE gn_calen (
    cod_empr SMALLINT NOT NULL,
    ini_tipc VARCHAR(2) NOT NULL,
    cod_tipc SMALLINT NOT NULL,
    fec_cale TIMESTAMP NOT NULL,
    tip_dias VARCHAR(1),       -- 'H' business day, 'D' Sunday, 'F' holiday
    ind_labo VARCHAR(1),       -- the day is worked
    PRIMARY KEY (cod_empr, cod_tipc, fec_cale, ini_tipc)
);

-- History of economic indices.
CREATE TABLE bp_hiinc (
    cod_empr SMALLINT,
    tip_incr VARCHAR(3),       -- 'TRM' is the exchange rate
    nro_reso VARCHAR(20),      -- resolution, which tells the currency
    fec_incr TIMESTAMP,
    val_incr DOUBLE PRECISION
);
CREATE INDEX bp_hiinc_lookup ON bp_hiinc (cod_empr, fec_incr);

-- Percentages of salary increase, each with its validity.
CREATE TABLE us_hpoid (
    cod_empr SMALLINT,
    por_ince DOUBLE PRECISION,
    fec_inic TIMESTAMP,
    fec_fina TIMESTAMP
);
CREATE INDEX us_hpoid_lookup ON us_hpoid (cod_empr, fec_fina);

------------------------------------------------------------------------------------------------------------------------
-- Payroll parameters
------------------------------------------------------------------------------------------------------------------------

-- Legal figures of a company.
CREATE TABLE nm_param (
    cod_empr SMALLINT NOT NULL,
    sal_minl DOUBLE PRECISION, -- monthly minimum wage
    fec_vmin TIMESTAMP,        -- in force since
    sal_mina DOUBLE PRECISION, -- the minimum wage before that
    min_inte DOUBLE PRECISION, -- least integral salary
    sal_mine DOUBLE PRECISION,
    sal_maxe DOUBLE PRECISION,
    sub_tran DOUBLE PRECISION, -- transport subsidy
    fec_vtra TIMESTAMP,        -- in force since
    sub_traa DOUBLE PRECISION, -- the subsidy before that
    fec_cesa TIMESTAMP,
    dia_lvac SMALLINT,
    dia_lpri SMALLINT,
    sal_mrtf DOUBLE PRECISION,
    sal_mviv DOUBLE PRECISION,
    por_medu DOUBLE PRECISION, -- 1 when the employer can be exonerated from contributions
    exe_tret DOUBLE PRECISION, -- top of that exoneration, in minimum wages
    tip_plan VARCHAR(1),
    niv_plan SMALLINT,
    emp_mefa DOUBLE PRECISION, -- health contribution, in per cent
    pat_mefa DOUBLE PRECISION,
    emp_pens DOUBLE PRECISION,
    pat_pens DOUBLE PRECISION,
    por_mvop DOUBLE PRECISION,
    emp_nums DOUBLE PRECISION,
    emp_fonp DOUBLE PRECISION,
    emp_penp DOUBLE PRECISION,
    emp_salp DOUBLE PRECISION,
    ibc_maxi DOUBLE PRECISION, -- greatest contribution base, in minimum wages
    ibc_mini DOUBLE PRECISION,
    pat_penp DOUBLE PRECISION,
    pat_salp DOUBLE PRECISION,
    PRIMARY KEY (cod_empr)
);

-- The concept that plays each part in a company's payroll. The engine only hands those without a note to formulas.
CREATE TABLE nm_parco (
    cod_empr SMALLINT NOT NULL,
    cod_suel SMALLINT,         -- salary
    cod_inte SMALLINT,         -- integral salary
    cod_con1 SMALLINT,         -- fixed concepts 1 to 3
    cod_con2 SMALLINT,
    cod_con3 SMALLINT,
    cod_tran SMALLINT,         -- transport subsidy
    cod_vact SMALLINT,         -- vacation taken
    cod_vacd SMALLINT,         -- vacation paid in money
    cod_vacr SMALLINT,         -- vacation paid on leaving
    cod_pri1 SMALLINT,         -- service bonus of the first half-year
    cod_pri2 SMALLINT,         -- service bonus of the second half-year
    cod_cesa SMALLINT,         -- severance
    cod_cesd SMALLINT,         -- severance in a definitive settlement
    cod_intc SMALLINT,         -- interest on severance
    cod_salu SMALLINT,         -- health contribution
    cod_pens SMALLINT,         -- pension contribution
    cod_volu SMALLINT,         -- voluntary pension contribution
    cod_fons SMALLINT,         -- solidarity fund
    cod_cscg SMALLINT,         -- a deduction that, like the contributions, a definitive settlement does not adjust
    cod_rete SMALLINT,         -- ordinary withholding
    cod_remi SMALLINT,         -- minimum withholding
    cod_rcrc SMALLINT,         -- ordinary withholding on fees
    cod_hrmi SMALLINT,         -- minimum withholding on fees
    cod_rtpl SMALLINT,         -- another withholding concept
    cod_rtre SMALLINT,         -- refund of ordinary withholding
    cod_rmre SMALLINT,         -- refund of minimum withholding
    cod_rpoe SMALLINT,         -- balance of a negative net pay
    cod_rpme SMALLINT,         -- that balance, carried to the next payroll
    cod_alim SMALLINT,
    cod_inde SMALLINT,
    cod_rtfi SMALLINT,
    cod_fore SMALLINT,
    cod_pere SMALLINT,
    cod_sare SMALLINT,
    cod_rmpl SMALLINT,
    cod_epsa SMALLINT,
    cod_reoi SMALLINT,
    cod_rmoi SMALLINT,
    cod_reoe SMALLINT,
    cod_rmoe SMALLINT,
    cod_rpoi SMALLINT,
    cod_rpmi SMALLINT,
    cod_rhre SMALLINT,
    cod_rhrm SMALLINT,
    cod_rhoi SMALLINT,
    cod_rhoe SMALLINT,
    cod_rhmi SMALLINT,
    cod_rhme SMALLINT,
    cod_hono SMALLINT,
    cod_rimi SMALLINT,
    PRIMARY KEY (cod_empr)
);

-- Further parameters of a company.
CREATE TABLE nm_eparc (
    cod_empr SMALLINT NOT NULL,
    gen_nove VARCHAR(1),       -- what cannot be deducted is kept for a later payroll
    ord_fech VARCHAR(1),       -- a concept split at a salary change reads its stored quantities by date
    val_ddly VARCHAR(1),       -- legal deductions come off the base of the indebtedness limit
    bas_seme VARCHAR(1),       -- the education deduction works on the half-year's income
    cod_prot SMALLINT,         -- prototype of the deductions that are never refunded
    com_exre SMALLINT,         -- prototype of the unpaid-leave concepts
    cod_gpro SMALLINT,         -- prototype of the non-salary base
    top_ingr DOUBLE PRECISION, -- top of non-salary income
    cod_ingr SMALLINT,         -- when set, contribution bases take in all the employee's contracts
    cod_subp SMALLINT,         -- one more contribution concept
    cod_capv SMALLINT,         -- from here on, the voluntary-contribution concepts
    cod_cpv1 SMALLINT,
    cod_ccfo SMALLINT,
    cod_ccf1 SMALLINT,
    cod_ccf2 SMALLINT,
    cod_avp1 SMALLINT,
    cod_avp2 SMALLINT,
    cod_fcp1 SMALLINT,
    cod_fcp2 SMALLINT,
    cod_fcp3 SMALLINT,
    PRIMARY KEY (cod_empr)
);

-- Readjustment concepts of the salary and of fixed concepts 1 to 3.
CREATE TABLE nm_paren (
    cod_empr SMALLINT NOT NULL,
    cod_rsue SMALLINT,
    cod_rco1 SMALLINT,
    cod_rco2 SMALLINT,
    cod_rco3 SMALLINT,
    PRIMARY KEY (cod_empr)
);

-- The concepts that are fixed concepts 4 to 15, and the readjustment concepts of 4 to 8.
CREATE TABLE nm_pocof (
    cod_empr SMALLINT NOT NULL,
    con_fij4 SMALLINT,
    con_fij5 SMALLINT,
    con_fij6 SMALLINT,
    con_fij7 SMALLINT,
    con_fij8 SMALLINT,
    con_fij9 SMALLINT,
    con_fi10 SMALLINT,
    con_fi11 SMALLINT,
    con_fi12 SMALLINT,
    con_fi13 SMALLINT,
    con_fi14 SMALLINT,
    con_fi15 SMALLINT,
    cod_rfi4 SMALLINT,
    cod_rfi5 SMALLINT,
    cod_rfi6 SMALLINT,
    cod_rfi7 SMALLINT,
    cod_rfi8 SMALLINT,
    PRIMARY KEY (cod_empr)
);

-- The concepts that benefits move to in an employer substitution.
CREATE TABLE nm_pasup (
    cod_empr SMALLINT NOT NULL,
    ces_supa SMALLINT,         -- severance
    int_cesp SMALLINT,         -- interest on severance
    pri_supa SMALLINT,         -- service bonus
    vac_supa SMALLINT,         -- vacation
    PRIMARY KEY (cod_empr)
);

-- Ways of paying: the pay period, the day count and the indebtedness limit.
CREATE TABLE nm_pares (
    cod_empr SMALLINT NOT NULL,
    cod_pare SMALLINT NOT NULL,
    num_peri SMALLINT,         -- pay periods in a month
    tip_pago VARCHAR(1),       -- 'P' periods listed in nm_perio, 'D' periods of dia_peri days
    dia_peri SMALLINT,
    dia_toma VARCHAR(1),       -- 'C' months of 30 days, 'A' calendar days
    tip_ende VARCHAR(1),       -- indebtedness limit: 'N' none, 'P' percentage, 'V' value, 'A' both
    por_ende DOUBLE PRECISION, -- share of the earnings that the net pay must keep
    val_ende DOUBLE PRECISION, -- least net pay for 30 days
    cal_liqc VARCHAR(1),       -- day count, as dia_toma, of severance, its interest, the service bonus and vacation
    cal_liqi VARCHAR(1),
    cal_liqp VARCHAR(1),
    cal_liqv VARCHAR(1),
    PRIMARY KEY (cod_empr, cod_pare)
);

-- Pay periods.
CREATE TABLE nm_perio (
    cod_empr SMALLINT,
    cod_pare SMALLINT,
    fec_desd TIMESTAMP,
    fec_hast TIMESTAMP,
    num_peri SMALLINT,         -- number within the year
    num_mese SMALLINT,         -- month
    per_mese SMALLINT,         -- number within the month
    per_cier VARCHAR(1),       -- closed
    blo_nove VARCHAR(1),       -- locked for novelties
    blo_liqu VARCHAR(1)        -- locked for liquidation
);
CREATE INDEX nm_perio_lookup ON nm_perio (cod_empr, cod_pare, fec_desd);

-- Process groups: employees who share calendars, a way of paying and prototypes.
CREATE TABLE nm_gprot (
    cod_empr SMALLINT NOT NULL,
    cod_gpro SMALLINT NOT NULL,
    cod_pare SMALLINT,
    ini_caln VARCHAR(2),       -- family of the work calendar
    cal_norm SMALLINT,         -- work calendar
    cal_vaca SMALLINT,         -- vacation calendar
    per_uno1 SMALLINT,         -- prototypes of the first to fifth period of a month
    per_dos2 SMALLINT,
    per_tres SMALLINT,
    per_cuat SMALLINT,
    per_cinc SMALLINT,
    pro_ret2 SMALLINT,         -- prototypes of the other processes
    pro_cesa SMALLINT,
    pro_pri1 SMALLINT,
    pro_pri2 SMALLINT,
    pro_cesd SMALLINT,
    pro_adic SMALLINT,
    pro_parc SMALLINT,
    por_inte DOUBLE PRECISION,
    PRIMARY KEY (cod_empr, cod_gpro)
);

------------------------------------------------------------------------------------------------------------------------
-- Concepts, prototypes and formulas
------------------------------------------------------------------------------------------------------------------------

-- Payroll concepts.
CREATE TABLE nm_conce (
    cod_empr SMALLINT NOT NULL,
    cod_conc SMALLINT NOT NULL,
    nom_conc VARCHAR(40),
    tip_conc VARCHAR(1),       -- 'I' earning, 'E' deduction
    con_fijo VARCHAR(1),       -- valued in every payroll, not only through novelties
    cod_acum SMALLINT,         -- concept it accumulates into
    red_valo VARCHAR(1),       -- rounded to whole units
    num_peri SMALLINT,         -- factor by which its quantities are stored
    for_unic VARCHAR(1),       -- valued by the formulas of this row, not by those of nm_evcon
    eva_auto VARCHAR(255),     -- condition and value formula of the automatic liquidation
    fli_auto VARCHAR(255),
    eva_nove VARCHAR(255),     -- condition and value formula of a novelty
    fli_nove VARCHAR(255),
    man_base VARCHAR(1),       -- works on a base
    bas_unic VARCHAR(1),       -- the base is cod_prot for everybody, not the one of nm_benes
    cod_prot SMALLINT,
    man_rang VARCHAR(1),       -- works on a range table
    ran_unic VARCHAR(1),       -- the table is cod_rang for everybody, not the one of nm_benes
    cod_rang SMALLINT,
    var_rang VARCHAR(10),      -- formula whose value is looked up in the table
    uni_rang VARCHAR(1),       -- 'D' turns that value from years into days
    val_mini DOUBLE PRECISION,
    val_maxi DOUBLE PRECISION,
    cap_como VARCHAR(1),
    res_sald VARCHAR(1),       -- its novelties keep a balance
    afe_ende VARCHAR(1),       -- counts for the indebtedness limit
    pri_ende SMALLINT,         -- priority within that limit
    liq_prop VARCHAR(1),       -- is cut to fit the limit instead of being refused
    tfe_cont VARCHAR(1),       -- a novelty that fits the limit in part passes whole
    afe_dian VARCHAR(1),       -- its quantity counts as days
    int_cont VARCHAR(1),       -- its absences interrupt the contract
    per_espe VARCHAR(1),       -- liquidated only in the period that holds the day dia_liqu of the month mes_liqu
    mes_liqu SMALLINT,
    dia_liqu SMALLINT,
    con_reaj SMALLINT,         -- readjustment concept whose stored values count with its own in a settlement
    dia_cont SMALLINT,         -- concept under which an overpayment is taken back
    exi_ccos VARCHAR(1),       -- its rows take the novelty's cost centre
    PRIMARY KEY (cod_empr, cod_conc)
);

-- Guarded formulas of a concept, tried in order until a condition holds.
CREATE TABLE nm_evcon (
    cod_empr SMALLINT NOT NULL,
    cod_conc SMALLINT NOT NULL,
    sec_eval SMALLINT NOT NULL,
    utl_proc VARCHAR(1),       -- valued by the procedure registered in nm_stpro
    eva_auto VARCHAR(255),
    fli_auto VARCHAR(255),
    eva_nove VARCHAR(255),
    fli_nove VARCHAR(255),
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1),
    PRIMARY KEY (cod_empr, cod_conc, sec_eval)
);

-- A customer's own procedures, registered to value a row of nm_evcon.
CREATE TABLE nm_stpro (
    cod_empr SMALLINT NOT NULL,
    cod_conc SMALLINT NOT NULL,
    sec_eval SMALLINT NOT NULL,
    nom_proc VARCHAR(63),
    mot_proc VARCHAR(10),      -- database engine
    par_proc VARCHAR(255),     -- formula variables passed to it, separated by commas
    txt_proc TEXT,             -- its source
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1),
    PRIMARY KEY (cod_empr, cod_conc, sec_eval)
);

-- Catalogue of the variables that formulas may name.
CREATE TABLE nm_forln (
    cod_empr SMALLINT,
    cod_vari VARCHAR(8),
    nom_vari VARCHAR(30),
    tip_vari VARCHAR(1),       -- kind: 'E', 'P', 'C', 'A', 'G' or 'F'; with any other letter it is built in
    nom_camp VARCHAR(8),       -- the column or concept that it reads
    tip_dato VARCHAR(1),       -- 'N' number, 'S' text, 'D' date
    tip_dnum VARCHAR(1),       -- 'F' float, 'I' integer, 'S' small integer; 'C' fixed or 'V' variable text
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1)
);
CREATE INDEX nm_forln_lookup ON nm_forln (cod_empr, cod_vari);

-- Additional variables that a company defines for its contracts.
CREATE TABLE nm_varia (
    cod_empr SMALLINT NOT NULL,
    cod_vari VARCHAR(8) NOT NULL,
    tip_dato VARCHAR(1),
    PRIMARY KEY (cod_empr, cod_vari)
);

-- Values of the additional variables.
CREATE TABLE nm_decon (
    cod_empr SMALLINT NOT NULL,
    cod_empl BIGINT NOT NULL,
    nro_cont VARCHAR(12) NOT NULL,
    cod_vari VARCHAR(8) NOT NULL,
    val_vari VARCHAR(255),
    PRIMARY KEY (cod_empr, cod_empl, nro_cont, cod_vari)
);

-- Values of a company's global variables.
CREATE TABLE nm_varig (
    cod_empr SMALLINT NOT NULL,
    cod_vari VARCHAR(8) NOT NULL,
    val_vari VARCHAR(255),
    PRIMARY KEY (cod_empr, cod_vari)
);

-- Prototypes: lists of concepts to liquidate together or to add up into a base.
CREATE TABLE nm_tprot (
    cod_empr SMALLINT NOT NULL,
    cod_prot SMALLINT NOT NULL,
    nom_prot VARCHAR(40),
    tip_prot VARCHAR(1),       -- 'R' prorates the pay periods at the edges of the window
    uni_prom VARCHAR(1),       -- averaging unit: 'D', 'S' weeks, 'M', 'E' half-years, 'A', 'P' pay periods
    ran_prom SMALLINT,         -- its length
    por_base DOUBLE PRECISION, -- percentage applied to the total; a negative one is a divisor
    PRIMARY KEY (cod_empr, cod_prot)
);

-- Concepts of a prototype.
CREATE TABLE nm_proto (
    cod_empr SMALLINT NOT NULL,
    cod_prot SMALLINT NOT NULL,
    cod_conc SMALLINT NOT NULL,
    pri_prot SMALLINT,         -- order of liquidation
    tip_prom VARCHAR(1),       -- how the concept is averaged
    por_prom DOUBLE PRECISION, -- percentage of it that enters the base
    uni_vari VARCHAR(1),       -- unit and length of the window in which a change of value is looked for
    ran_vari SMALLINT,
    inc_vari VARCHAR(1),       -- 'V' counts only after a change of salary; the meaning of 'S' depends on tip_prom
    PRIMARY KEY (cod_empr, cod_prot, cod_conc)
);

-- First day of the accrual year of a prototype for a process group.
CREATE TABLE nm_dprol (
    cod_empr SMALLINT,
    cod_prot SMALLINT,
    cod_gpro SMALLINT,
    tip_pago VARCHAR(1),       -- 'A' yearly
    mes_inic SMALLINT,
    dia_inic SMALLINT
);
CREATE INDEX nm_dprol_lookup ON nm_dprol (cod_empr, cod_gpro, cod_prot);

-- Base and range table of a concept for a process group.
CREATE TABLE nm_benes (
    cod_empr SMALLINT NOT NULL,
    cod_gpro SMALLINT NOT NULL,
    cod_conc SMALLINT NOT NULL,
    cod_prot SMALLINT,
    cod_rang SMALLINT,
    PRIMARY KEY (cod_empr, cod_gpro, cod_conc)
);

-- Range tables.
CREATE TABLE nm_rango (
    cod_empr SMALLINT NOT NULL,
    cod_rang SMALLINT NOT NULL,
    nom_rang VARCHAR(40),
    inc_limi VARCHAR(1),       -- a bracket includes its lower bound
    inc_lims VARCHAR(1),       -- a bracket includes its upper bound
    PRIMARY KEY (cod_empr, cod_rang)
);

-- Brackets of the range tables.
CREATE TABLE nm_deran (
    cod_empr SMALLINT,
    cod_rang SMALLINT,
    val_inic DOUBLE PRECISION,
    val_fina DOUBLE PRECISION,
    val_rang DOUBLE PRECISION,
    por_rang DOUBLE PRECISION
);
CREATE INDEX nm_deran_lookup ON nm_deran (cod_empr, cod_rang, val_inic);

------------------------------------------------------------------------------------------------------------------------
-- Employees and contracts
------------------------------------------------------------------------------------------------------------------------

-- Employees.
CREATE TABLE bi_emple (
    cod_empr SMALLINT NOT NULL,
    cod_empl BIGINT NOT NULL,
    cod_inte VARCHAR(10),      -- internal code
    nom_empl VARCHAR(25),
    ape_empl VARCHAR(25),
    rut_resi VARCHAR(60),      -- home address
    est_civi VARCHAR(1),       -- marital status
    fec_naci TIMESTAMP,
    ind_disc VARCHAR(1),       -- has a disability
    PRIMARY KEY (cod_empr, cod_empl)
);

-- Relatives of an employee.
CREATE TABLE bi_famil (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    tip_rela VARCHAR(1),       -- 'H' child, 'C' or 'O' spouse
    fec_naci TIMESTAMP,
    est_vida VARCHAR(1),       -- alive
    est_disc VARCHAR(1),       -- has a disability
    tra_estu VARCHAR(1),       -- 'E' studies
    fam_depe VARCHAR(1),       -- is a dependant
    ver_fica VARCHAR(1),       -- the record is verified
    fec_indr TIMESTAMP,        -- dependant from
    fec_vncr TIMESTAMP         -- dependant until
);
CREATE INDEX bi_famil_lookup ON bi_famil (cod_empr, cod_empl);

-- Dependants that an employee has declared; when there are any, the relatives are not consulted.
CREATE TABLE bi_hdepe (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    tip_rela VARCHAR(1),
    tra_estu VARCHAR(1),
    dis_capa VARCHAR(1),       -- has a disability
    fec_inic TIMESTAMP,
    fec_venc TIMESTAMP
);
CREATE INDEX bi_hdepe_lookup ON bi_hdepe (cod_empr, cod_empl);

-- Contracts. The index finds an employee's contracts in every company.
CREATE TABLE nm_contr (
    cod_empr SMALLINT NOT NULL,
    cod_empl BIGINT NOT NULL,
    nro_cont VARCHAR(12) NOT NULL,
    ind_acti VARCHAR(1),       -- 'A' active, 'R' leaving, 'I' ended
    tip_cont VARCHAR(1),       -- 'F' fixed term
    tip_cnfj VARCHAR(1),       -- 'J' makes a fixed-term contract one for fees
    cod_gpro SMALLINT,
    fec_cont TIMESTAMP,        -- signed
    fec_ingr TIMESTAMP,        -- hired
    fec_venc TIMESTAMP,        -- expires
    fec_deja TIMESTAMP,        -- left
    cod_mdej VARCHAR(5),       -- reason for leaving
    fec_anti TIMESTAMP,        -- seniority counts from
    fec_cesa TIMESTAMP,        -- severance counts from
    fec_vaca TIMESTAMP,        -- vacation counts from
    sus_patr VARCHAR(1),       -- taken over from another employer
    tip_sala VARCHAR(1),       -- 'I' integral salary
    reg_sala VARCHAR(1),       -- salary regime
    sue_basi DOUBLE PRECISION, -- monthly salary
    fec_suel TIMESTAMP,        -- in force since
    sue_ante DOUBLE PRECISION, -- the salary before that
    con_fij1 DOUBLE PRECISION, -- fixed concepts 1 to 3, each with its date and its earlier value
    fec_fij1 TIMESTAMP,
    ant_fij1 DOUBLE PRECISION,
    con_fij2 DOUBLE PRECISION,
    fec_fij2 TIMESTAMP,
    ant_fij2 DOUBLE PRECISION,
    con_fij3 DOUBLE PRECISION,
    fec_fij3 TIMESTAMP,
    ant_fij3 DOUBLE PRECISION,
    mar_tarj VARCHAR(1),       -- days of the period already paid: a figure, or a letter from 'A' for 10
    obs_erva VARCHAR(120),     -- begins with the last of those days, as yyyymmdd
    tip_rete VARCHAR(1),       -- withholding procedure, '1' or '2'
    tip_remu VARCHAR(1),       -- kind of pay
    por_remu DOUBLE PRECISION,
    for_pago VARCHAR(1),       -- means of payment
    reg_cesa VARCHAR(1),       -- severance regime
    tip_pens VARCHAR(1),       -- kind of pension
    com_flex VARCHAR(1),       -- has flexible pay
    man_turn VARCHAR(1),       -- works shifts
    ind_sind VARCHAR(1),       -- belongs to a union
    cod_carg VARCHAR(6),       -- post
    cod_esca VARCHAR(5),       -- pay scale
    rmt_plan INTEGER,          -- place in the staffing plan
    fec_nomb TIMESTAMP,        -- appointment and its resolution
    res_nomb VARCHAR(10),
    fec_pose TIMESTAMP,        -- taking of office and its resolution
    res_pose VARCHAR(20),
    cod_tnom SMALLINT,         -- kind of payroll
    cod_cenp SMALLINT,         -- work centre
    cod_ccos SMALLINT,         -- cost centre
    cod_area INTEGER,
    ide_arbo VARCHAR(2),       -- from here on, the place in the organisation tree
    cod_arbo SMALLINT,
    cod_niv1 INTEGER,
    cod_niv2 INTEGER,
    cod_niv3 INTEGER,
    cod_niv4 INTEGER,
    cod_niv5 INTEGER,
    cod_niv6 INTEGER,
    cod_niv7 INTEGER,
    rmt_nive INTEGER,
    PRIMARY KEY (cod_empr, cod_empl, nro_cont)
);
CREATE INDEX nm_contr_lookup ON nm_contr (cod_empl);

-- Salary history: each row holds the salary and fixed concepts 1 to 3, each with the date from which it applies.
CREATE TABLE nm_hsuel (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    rmt_hsue INTEGER,          -- record number
    sue_basi DOUBLE PRECISION,
    fec_nove TIMESTAMP,
    con_fij1 DOUBLE PRECISION,
    fec_fij1 TIMESTAMP,
    con_fij2 DOUBLE PRECISION,
    fec_fij2 TIMESTAMP,
    con_fij3 DOUBLE PRECISION,
    fec_fij3 TIMESTAMP
);
CREATE INDEX nm_hsuel_lookup ON nm_hsuel (cod_empr, cod_empl, nro_cont, fec_nove);
-- The number comes first, or a search for a contract's highest number might walk those of the whole company.
CREATE UNIQUE INDEX nm_hsuel_number ON nm_hsuel (rmt_hsue, cod_empr);

-- History of the fixed concepts from 4 on.
CREATE TABLE nm_hocof (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    num_conc SMALLINT,         -- number of the fixed concept
    rmt_hoco INTEGER,          -- record number
    fec_nove TIMESTAMP,
    fec_fina TIMESTAMP,
    est_nove VARCHAR(1),       -- 'A' active, 'I' inactive
    val_conc DOUBLE PRECISION, -- an amount or, when small, a percentage of sue_basi
    can_conc DOUBLE PRECISION, -- the percentage when there is no val_conc
    sue_basi DOUBLE PRECISION
);
CREATE INDEX nm_hocof_lookup ON nm_hocof (cod_empr, cod_empl, nro_cont, num_conc, fec_nove);

-- Employer substitutions: the contract with the earlier employer, and the company that took it over.
CREATE TABLE nm_suspg (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_emde SMALLINT
);
CREATE INDEX nm_suspg_lookup ON nm_suspg (cod_empl, cod_emde);

-- Balances of the contracts that have a total value.
CREATE TABLE nm_movco (
    cod_empr SMALLINT NOT NULL,
    cod_empl BIGINT NOT NULL,
    nro_cont VARCHAR(12) NOT NULL,
    val_toco DOUBLE PRECISION, -- total value
    per_cont DOUBLE PRECISION, -- number of periods
    val_meco DOUBLE PRECISION, -- monthly value
    sal_cont DOUBLE PRECISION, -- balance
    nro_cfal DOUBLE PRECISION, -- instalments still due
    PRIMARY KEY (cod_empr, cod_empl, nro_cont)
);

-- Periods of work of a contractor.
CREATE TABLE nm_dmocp (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    fec_inic TIMESTAMP,
    fec_fina TIMESTAMP,
    val_apri VARCHAR(1)        -- approved
);
CREATE INDEX nm_dmocp_lookup ON nm_dmocp (cod_empr, cod_empl, nro_cont);

-- Work-time groups.
CREATE TABLE nm_grutr (
    cod_empr SMALLINT NOT NULL,
    cod_grut SMALLINT NOT NULL,
    int_hora DOUBLE PRECISION, -- hours a day
    PRIMARY KEY (cod_empr, cod_grut)
);

-- Work-time group of a contract.
CREATE TABLE nm_empgt (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_grut SMALLINT
);
CREATE INDEX nm_empgt_lookup ON nm_empgt (cod_empr, cod_empl, nro_cont);

-- Clock records.
CREATE TABLE nm_ctrre (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    fec_sist TIMESTAMP
);
CREATE INDEX nm_ctrre_lookup ON nm_ctrre (cod_empr, cod_empl, nro_cont, fec_sist);

-- Scheduled shifts.
CREATE TABLE nm_srotf (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    fec_desd TIMESTAMP
);
CREATE INDEX nm_srotf_lookup ON nm_srotf (cod_empr, cod_empl, nro_cont, fec_desd);

------------------------------------------------------------------------------------------------------------------------
-- Posts, acting posts, designations and assignments
------------------------------------------------------------------------------------------------------------------------

-- Levels of posts.
CREATE TABLE ac_nivel (
    cod_empr SMALLINT NOT NULL,
    cod_nive VARCHAR(2) NOT NULL,
    nom_nive VARCHAR(40),
    PRIMARY KEY (cod_empr, cod_nive)
);

-- Pay scales.
CREATE TABLE nm_escar (
    cod_empr SMALLINT NOT NULL,
    cod_esca VARCHAR(5) NOT NULL,
    div_pafe VARCHAR(1),       -- days acting in a post of this scale are counted
    PRIMARY KEY (cod_empr, cod_esca)
);

-- Fixed concepts of a post, as concept codes written in text.
CREATE TABLE nm_cacon (
    cod_empr SMALLINT NOT NULL,
    cod_carg VARCHAR(6) NOT NULL,
    con_fg01 VARCHAR(6),
    con_fg02 VARCHAR(6),
    con_fg03 VARCHAR(6),
    con_fg04 VARCHAR(6),
    con_fg05 VARCHAR(6),
    con_fg06 VARCHAR(6),
    con_fg07 VARCHAR(6),
    con_fg08 VARCHAR(6),
    con_fg09 VARCHAR(6),
    con_fg10 VARCHAR(6),
    con_fg11 VARCHAR(6),
    con_fg12 VARCHAR(6),
    PRIMARY KEY (cod_empr, cod_carg)
);

-- Acting posts, with the post, scale, salary and fixed concepts 1 to 3 that hold while they last.
CREATE TABLE nm_encar (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    fec_ienc TIMESTAMP,
    fec_fenc TIMESTAMP,
    tip_enca VARCHAR(1),       -- 'T', 'C', 'L' and 'O' are paid as such; 'D' enters averages
    tip_actu VARCHAR(1),
    ind_esta VARCHAR(1),       -- 'A' active
    cod_carr VARCHAR(6),
    cod_escr VARCHAR(5),
    sue_basr DOUBLE PRECISION,
    con_fi1r DOUBLE PRECISION,
    con_fi2r DOUBLE PRECISION,
    con_fi3r DOUBLE PRECISION
);
CREATE INDEX nm_encar_lookup ON nm_encar (cod_empr, cod_empl, nro_cont, fec_ienc);

-- Designations to a head post.
CREATE TABLE nm_pdjef (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    rmt_regi INTEGER,          -- record number
    est_desi VARCHAR(1),       -- 'P', 'V' and 'C' are paid; 'C' ends on fec_term
    fec_soli TIMESTAMP,        -- requested
    fec_proc TIMESTAMP,        -- paid from
    fec_term TIMESTAMP,
    fec_revo TIMESTAMP,        -- revoked
    sue_vjef DOUBLE PRECISION, -- monthly pay
    sue_vpri DOUBLE PRECISION  -- monthly premium
);
CREATE INDEX nm_pdjef_lookup ON nm_pdjef (cod_empr, cod_empl, nro_cont, fec_proc);

-- Pay history of the designations.
CREATE TABLE nm_hpdje (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    est_desi VARCHAR(1),
    fec_soli TIMESTAMP,
    fec_proc TIMESTAMP,
    fec_term TIMESTAMP,
    fec_incr TIMESTAMP,        -- set on the rows of an increase, which are not read
    sue_rjef DOUBLE PRECISION, -- salary of the head post
    sue_vjef DOUBLE PRECISION,
    sue_vpri DOUBLE PRECISION
);
CREATE INDEX nm_hpdje_lookup ON nm_hpdje (cod_empr, cod_empl, nro_cont);

-- Assignments of functions.
CREATE TABLE nm_easig (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    rmt_easi INTEGER,          -- record number, shared by the rows of one assignment
    gen_pago VARCHAR(1),       -- is paid
    est_regi VARCHAR(1),       -- 'A' active, 'T' ended
    tip_regi VARCHAR(1),       -- 'T' ends on fec_term
    fec_desd TIMESTAMP,
    fec_hast TIMESTAMP,
    fec_term TIMESTAMP,
    sue_vjef DOUBLE PRECISION, -- monthly pay
    sue_vpri DOUBLE PRECISION  -- monthly premium
);
CREATE INDEX nm_easig_lookup ON nm_easig (cod_empr, cod_empl, nro_cont);

-- Pay history of the assignments.
CREATE TABLE nm_heasi (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    rmt_easi INTEGER,
    est_regi VARCHAR(1),
    fec_desd TIMESTAMP,
    fec_term TIMESTAMP,
    fec_incr TIMESTAMP,        -- set on the rows of an increase, which are not read
    sue_rjef DOUBLE PRECISION,
    sue_vjef DOUBLE PRECISION,
    sue_vpri DOUBLE PRECISION
);
CREATE INDEX nm_heasi_lookup ON nm_heasi (cod_empr, cod_empl, nro_cont);

------------------------------------------------------------------------------------------------------------------------
-- Absences, incapacities and vacations
------------------------------------------------------------------------------------------------------------------------

-- Days not worked.
CREATE TABLE nm_diasn (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    rmt_dias INTEGER,          -- record number, by which nm_incap refers to it
    fec_desd TIMESTAMP,
    fec_hast TIMESTAMP,
    num_dias DOUBLE PRECISION,
    uni_ause VARCHAR(1),       -- unit in which it was reported
    dia_real DOUBLE PRECISION,
    num_hora DOUBLE PRECISION,
    sus_patr VARCHAR(1),
    cas_cont INTEGER,
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1)
);
CREATE INDEX nm_diasn_lookup ON nm_diasn (cod_empr, cod_empl, nro_cont, fec_desd);

-- Absences as they were reported.
CREATE TABLE nm_ausen (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    tip_ause VARCHAR(1),       -- 'R' paid
    fec_desd TIMESTAMP,
    fec_hast TIMESTAMP,
    fec_inic TIMESTAMP,        -- first day of its novelty
    can_ause DOUBLE PRECISION  -- days
);
CREATE INDEX nm_ausen_lookup ON nm_ausen (cod_empr, cod_empl, nro_cont, fec_desd);

-- The concepts that are incapacities.
CREATE TABLE nm_painc (
    cod_empr SMALLINT NOT NULL,
    cod_conc SMALLINT NOT NULL,
    tip_inca VARCHAR(3),       -- 'IGE' illness, 'ATR' work accident, 'EPR' occupational disease, 'LMA' maternity
    gen_unpa VARCHAR(1),       -- counts whole in the period in which it starts
    lic_pate VARCHAR(1),       -- is paternity leave
    con_suel SMALLINT,         -- concepts that pay the salary and fixed concepts 1 to 3 during it
    con_fij1 SMALLINT,
    con_fij2 SMALLINT,
    con_fij3 SMALLINT,
    PRIMARY KEY (cod_empr, cod_conc)
);

-- Certificates of incapacity, one for each row of nm_diasn.
CREATE TABLE nm_incap (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    rmt_inca INTEGER,          -- record number
    rmt_dias INTEGER,
    tip_inca VARCHAR(3),
    num_reso VARCHAR(20),      -- number of the certificate
    ind_prga VARCHAR(1),       -- extends another
    num_inpr VARCHAR(20),      -- number of the certificate that it extends
    fec_inic TIMESTAMP,        -- first day of the chain of extensions
    fec_desd TIMESTAMP,
    fec_hast TIMESTAMP,
    num_dias DOUBLE PRECISION,
    num_diat DOUBLE PRECISION  -- days of the chain up to its end
);
CREATE INDEX nm_incap_lookup ON nm_incap (cod_empr, cod_empl, nro_cont, rmt_dias);

-- Vacations granted.
CREATE TABLE nm_vacac (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    sec_empl SMALLINT,         -- sequence within the contract
    tip_liqu VARCHAR(1),       -- 'D' paid in a definitive settlement
    aut_mint VARCHAR(20),      -- 'RELVAC' marks a vacation liquidated again
    fec_cau2 TIMESTAMP,        -- end of the period in which it was earned
    fec_dis1 TIMESTAMP,        -- first and last day taken
    fec_dis2 TIMESTAMP,
    fec_pago TIMESTAMP,
    dia_pagt DOUBLE PRECISION, -- days paid
    val_pago DOUBLE PRECISION,
    ult_suel DOUBLE PRECISION, -- its base: the last salary and the average of the variable pay
    pro_vari DOUBLE PRECISION
);
CREATE INDEX nm_vacac_lookup ON nm_vacac (cod_empr, cod_empl, nro_cont, fec_pago);

------------------------------------------------------------------------------------------------------------------------
-- Novelties and garnishments
------------------------------------------------------------------------------------------------------------------------

-- Novelties: the earnings and deductions reported for a contract.
CREATE TABLE nm_noved (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    sec_conc INTEGER,          -- sequence, which its rows in nm_preno carry
    rmt_nove INTEGER,          -- record number
    tip_nove VARCHAR(1),       -- 'F' recurs, 'V' is paid once
    est_nove VARCHAR(1),       -- 'P' already processed
    fec_real TIMESTAMP,        -- when it happened
    fec_pago TIMESTAMP,        -- due from
    can_nove DOUBLE PRECISION, -- quantity
    val_cuot DOUBLE PRECISION, -- value of an instalment
    num_cuot SMALLINT,
    val_tota DOUBLE PRECISION,
    sal_nove DOUBLE PRECISION, -- balance
    for_vaca VARCHAR(25),      -- formulas for the payrolls of vacation, service bonus and severance
    for_pri1 VARCHAR(25),
    for_pri2 VARCHAR(25),
    for_cesa VARCHAR(25),
    cod_ccos SMALLINT,
    cod_terc BIGINT,           -- third party
    abr_apli VARCHAR(2),       -- origin: 'IC' incapacity, 'EM' garnishment, 'ND' takes up no undeducted amount
    sec_apli INTEGER,          -- record number in that origin
    obs_erva VARCHAR(255),
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1)
);
CREATE INDEX nm_noved_lookup ON nm_noved (cod_empr, cod_empl, nro_cont, cod_conc);

-- Novelties of a projected definitive settlement; the columns are those of nm_noved.
CREATE TABLE nm_prnov (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    sec_conc INTEGER,
    tip_nove VARCHAR(1),
    est_nove VARCHAR(1),
    fec_real TIMESTAMP,
    fec_pago TIMESTAMP,
    can_nove DOUBLE PRECISION,
    val_cuot DOUBLE PRECISION,
    num_cuot SMALLINT,
    val_tota DOUBLE PRECISION,
    sal_nove DOUBLE PRECISION,
    cod_terc BIGINT,
    abr_apli VARCHAR(2),
    sec_apli INTEGER
);
CREATE INDEX nm_prnov_lookup ON nm_prnov (cod_empr, cod_empl, nro_cont);

-- Schedules of the deductions paid in instalments.
CREATE TABLE nm_desdo (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    sec_conc INTEGER,
    num_cuot SMALLINT,
    fec_proc TIMESTAMP         -- first instalment
);
CREATE INDEX nm_desdo_lookup ON nm_desdo (cod_empr, cod_empl, nro_cont, cod_conc);

-- Amounts that the indebtedness limit kept from being deducted.
CREATE TABLE nm_nosde (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    sec_conc INTEGER,
    fec_pago TIMESTAMP,
    fec_real TIMESTAMP,
    can_nove DOUBLE PRECISION,
    val_nove DOUBLE PRECISION,
    nov_gene VARCHAR(1),       -- 'N' pending, 'S' or 'T' taken up by a later payroll
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1)
);
CREATE INDEX nm_nosde_lookup ON nm_nosde (cod_empr, cod_empl, nro_cont, cod_conc);

-- Garnishment parameters.
CREATE TABLE nm_paemb (
    cod_empr SMALLINT,
    cod_prot SMALLINT,         -- prototype of the garnishment concepts
    con_gcom SMALLINT          -- concept of the commission
);
CREATE INDEX nm_paemb_lookup ON nm_paemb (cod_empr);

-- Garnishments.
CREATE TABLE nm_embar (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    rmt_emba INTEGER,          -- record number: the sec_conc of its novelty
    cod_juzg VARCHAR(20),      -- court
    nit_bene BIGINT,           -- tax number of the beneficiary
    val_dley VARCHAR(1)        -- its instalment can be set aside as a legal deduction
);
CREATE INDEX nm_embar_lookup ON nm_embar (cod_empr, cod_empl, rmt_emba);

------------------------------------------------------------------------------------------------------------------------
-- Liquidated values
------------------------------------------------------------------------------------------------------------------------

-- The pre-payroll: what runs have liquidated and no closing has moved to nm_acumu yet.
-- One index serves every reader; the contract comes last in it because some add up all the contracts of an employee.
CREATE TABLE nm_preno (
    cod_empr SMALLINT,
    rmt_nomi INTEGER,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    tip_sala VARCHAR(1),
    cod_tnom SMALLINT,
    cod_cenp SMALLINT,
    cod_conc SMALLINT,
    sec_conc INTEGER,          -- sequence of the novelty; 0 for a fixed concept
    cod_acum SMALLINT,
    num_cuot SMALLINT,         -- instalment
    tip_nomi VARCHAR(1),       -- type of payroll; 'D' is a definitive settlement
    per_acum SMALLINT,         -- period within the month
    mes_acum SMALLINT,
    num_dias DOUBLE PRECISION, -- days worked
    fec_acum TIMESTAMP,        -- the day on which the value counts
    fec_inic TIMESTAMP,        -- the period it pays
    fec_fina TIMESTAMP,
    can_acum DOUBLE PRECISION, -- quantity
    val_acum DOUBLE PRECISION, -- value
    val_tota DOUBLE PRECISION, -- base or total
    num_diar DOUBLE PRECISION, -- real days
    val_real DOUBLE PRECISION, -- value before rounding and settling
    cod_arbo SMALLINT,
    ide_arbo VARCHAR(2),
    cod_ccos SMALLINT,
    cod_niv1 INTEGER,
    cod_niv2 INTEGER,
    cod_niv3 INTEGER,
    cod_niv4 INTEGER,
    cod_niv5 INTEGER,
    cod_niv6 INTEGER,
    cod_niv7 INTEGER,
    rmt_nive INTEGER,
    obs_erva VARCHAR(320),     -- has room for a novelty's remark behind that of the run
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1),
    cod_carg VARCHAR(6),
    cod_gpro SMALLINT,
    cod_terc BIGINT,
    ind_pr11 VARCHAR(20),      -- indicator of personnel expense
    str_res1 VARCHAR(40)       -- certificate of the incapacity that it pays
);
CREATE INDEX nm_preno_lookup ON nm_preno (cod_empr, cod_empl, cod_conc, fec_acum, nro_cont);

-- The closed payrolls, with the columns of nm_preno that are read from them.
-- A contract's rows lie scattered month by month, so the index carries all that the view paid_values reads.
CREATE TABLE nm_acumu (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    sec_conc INTEGER,
    tip_nomi VARCHAR(1),
    fec_acum TIMESTAMP,
    fec_fina TIMESTAMP,
    can_acum DOUBLE PRECISION,
    val_acum DOUBLE PRECISION,
    val_tota DOUBLE PRECISION,
    act_esta VARCHAR(1)
);
CREATE INDEX nm_acumu_lookup
    ON nm_acumu (cod_empr, cod_empl, cod_conc, fec_acum, nro_cont, sec_conc, tip_nomi, val_acum, can_acum);

-- Values of the special concepts, which feed bases and are not paid.
CREATE TABLE nm_tlesp (
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1),
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    fec_liqu TIMESTAMP,
    val_liqu DOUBLE PRECISION
);
CREATE INDEX nm_tlesp_lookup ON nm_tlesp (cod_empr, cod_empl, nro_cont, cod_conc, fec_liqu);

-- What each concept contributed to a computed base.
CREATE TABLE nm_bases (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    con_liqu SMALLINT,         -- the concept that the base was computed for
    cod_prot SMALLINT,
    cod_conc SMALLINT,
    val_base DOUBLE PRECISION,
    fec_base TIMESTAMP,        -- day of payment
    fec_liqu TIMESTAMP,        -- end of the averaging window
    pro_ceso VARCHAR(1),       -- process that wrote it
    obs_erva VARCHAR(50),
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1)
);
CREATE INDEX nm_bases_lookup ON nm_bases (cod_empr, cod_empl, nro_cont, fec_base, con_liqu);

-- The same for definitive settlements.
CREATE TABLE nm_basld (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    cod_conc SMALLINT,
    fec_liqu TIMESTAMP,
    tip_base VARCHAR(1),       -- kind of process
    val_base DOUBLE PRECISION,
    val_conc DOUBLE PRECISION,
    val_doce DOUBLE PRECISION, -- a twelfth
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1)
);
CREATE INDEX nm_basld_lookup ON nm_basld (cod_empr, cod_empl, fec_liqu);

------------------------------------------------------------------------------------------------------------------------
-- Social security
------------------------------------------------------------------------------------------------------------------------

-- Funds, insurers and banks.
CREATE TABLE nm_entid (
    cod_empr SMALLINT,
    tip_enti VARCHAR(3),       -- 'AFP' pension fund, 'CCF' family compensation fund, 'BAN' bank
    cod_enti BIGINT,
    cod_sucu INTEGER,          -- branch; 0 is the head office
    fec_inic TIMESTAMP,        -- validity, contribution, premium and top for accounts of class 'C'
    fec_fina TIMESTAMP,
    por_apor DOUBLE PRECISION,
    por_prim DOUBLE PRECISION,
    val_topr DOUBLE PRECISION,
    fec_invi TIMESTAMP,        -- the same for accounts of class 'M'
    fec_fivi TIMESTAMP,
    por_coms DOUBLE PRECISION,
    por_prse DOUBLE PRECISION,
    val_tope DOUBLE PRECISION
);
CREATE INDEX nm_entid_lookup ON nm_entid (cod_empr, cod_enti, cod_sucu);

-- Accounts of a contract with those entities.
CREATE TABLE nm_cuent (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    tip_enti VARCHAR(3),
    cod_enti BIGINT,
    cod_sucu INTEGER,
    cla_cuen VARCHAR(1),       -- class, 'C' or 'M'
    por_tccf DOUBLE PRECISION, -- rate of the family compensation fund
    fec_tccf TIMESTAMP,        -- in force after
    por_bssc DOUBLE PRECISION  -- percentage of that fund's base
);
CREATE INDEX nm_cuent_lookup ON nm_cuent (cod_empr, cod_empl, nro_cont);

-- Work centres.
CREATE TABLE nm_centp (
    cod_empr SMALLINT NOT NULL,
    cod_cenp SMALLINT NOT NULL,
    tar_atep DOUBLE PRECISION, -- rate of the occupational-risk insurance
    cla_ries SMALLINT,         -- risk class
    PRIMARY KEY (cod_empr, cod_cenp)
);

-- Social-security parameters of a process group.
CREATE TABLE nm_passo (
    cod_empr SMALLINT NOT NULL,
    cod_gpro SMALLINT NOT NULL,
    emp_salu DOUBLE PRECISION, -- the employee's share of the health contribution
    PRIMARY KEY (cod_empr, cod_gpro)
);

-- Kinds of contributor.
CREATE TABLE nm_tipex (
    cod_empr SMALLINT NOT NULL,
    cod_tipe SMALLINT NOT NULL,
    red_tipe VARCHAR(1),       -- contributions are rounded
    PRIMARY KEY (cod_empr, cod_tipe)
);

-- Tables of contributions for a whole number of minimum wages.
CREATE TABLE nm_salmi (
    cod_empr SMALLINT,
    rmt_salm INTEGER,          -- record number
    tip_regi VARCHAR(3),       -- the number of minimum wages: 'SM1', 'S25'
    fec_iniv TIMESTAMP,
    fec_finv TIMESTAMP
);
CREATE INDEX nm_salmi_lookup ON nm_salmi (cod_empr, tip_regi, fec_iniv);

-- Lines of those tables.
CREATE TABLE nm_dsalm (
    cod_empr SMALLINT,
    rmt_salm INTEGER,
    tip_regi VARCHAR(10),      -- contribution regime
    dia_coti DOUBLE PRECISION, -- days, percentage, base and value
    por_coti DOUBLE PRECISION,
    bas_coti DOUBLE PRECISION,
    val_coti DOUBLE PRECISION
);
CREATE INDEX nm_dsalm_lookup ON nm_dsalm (cod_empr, rmt_salm, dia_coti);

-- Contribution returns filed.
CREATE TABLE nm_autol (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    fec_proc TIMESTAMP,
    tip_plan VARCHAR(1),       -- kind of return; 'D' is not read
    ing_salu DOUBLE PRECISION, -- base and days of the health contribution
    dia_aeps DOUBLE PRECISION
);
CREATE INDEX nm_autol_lookup ON nm_autol (cod_empr, cod_empl, fec_proc);

-- Social-security novelties of each liquidation.
CREATE TABLE nm_novss (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    fec_acum TIMESTAMP,
    sec_liqu INTEGER,          -- sequence of the liquidation
    ibc_salu DOUBLE PRECISION, -- base and days of the health contribution
    dia_cosa DOUBLE PRECISION
);
CREATE INDEX nm_novss_lookup ON nm_novss (cod_empr, cod_empl, nro_cont, fec_acum);

-- Integrated daily salary of each two-month block.
CREATE TABLE nm_sadin (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    fec_inic TIMESTAMP,
    fec_fina TIMESTAMP,
    val_sdis DOUBLE PRECISION
);
CREATE INDEX nm_sadin_lookup ON nm_sadin (cod_empr, cod_empl, nro_cont, fec_inic);

------------------------------------------------------------------------------------------------------------------------
-- Withholding tax
------------------------------------------------------------------------------------------------------------------------

-- Withholding parameters, each row in force from its date.
CREATE TABLE nm_epard (
    cod_empr SMALLINT NOT NULL,
    fec_inic TIMESTAMP NOT NULL,
    uvt_valo DOUBLE PRECISION, -- value of the tax unit (UVT)
    top_salu DOUBLE PRECISION, -- caps of the health and dependants deductions, in UVT
    top_depe DOUBLE PRECISION,
    por_medu DOUBLE PRECISION, -- percentage of the earnings granted for dependants
    val_tope DOUBLE PRECISION,
    top_anss DOUBLE PRECISION,
    sal_mrtf DOUBLE PRECISION,
    sal_mviv DOUBLE PRECISION,
    cod_rang SMALLINT,         -- range table of the tax
    PRIMARY KEY (cod_empr, fec_inic)
);

-- What a contract has declared for withholding. A contract without its row is not liquidated.
CREATE TABLE nm_disrf (
    cod_empr SMALLINT NOT NULL,
    cod_empl BIGINT NOT NULL,
    nro_cont VARCHAR(12) NOT NULL,
    tip_dirf VARCHAR(1),       -- deduction claimed: 'V' housing interest, 'E' education
    val_dirf DOUBLE PRECISION, -- its amount
    fec_vige TIMESTAMP,        -- valid until
    val_salu DOUBLE PRECISION, -- prepaid health
    vig_salu TIMESTAMP,        -- valid until
    man_depe VARCHAR(1),       -- claims the deduction for dependants
    ing_gra1 DOUBLE PRECISION, -- taxable income, its days and the fixed percentage of each half-year
    dia_sem1 DOUBLE PRECISION,
    por_sem1 DOUBLE PRECISION,
    ing_gra2 DOUBLE PRECISION,
    dia_sem2 DOUBLE PRECISION,
    por_sem2 DOUBLE PRECISION,
    PRIMARY KEY (cod_empr, cod_empl, nro_cont)
);

-- Certificates of monthly deductions.
CREATE TABLE nm_ddisr (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    tip_dedu VARCHAR(1),       -- 'S' prepaid health, 'V' housing interest
    val_mese DOUBLE PRECISION,
    fec_reci TIMESTAMP,        -- received
    fec_venc TIMESTAMP         -- expires
);
CREATE INDEX nm_ddisr_lookup ON nm_ddisr (cod_empr, cod_empl, nro_cont, fec_venc);

-- Withholding worked out for a contract and date, outside the engine.
CREATE TABLE nm_basre (
    cod_empr SMALLINT,
    cod_empl BIGINT,
    nro_cont VARCHAR(12),
    fec_acum TIMESTAMP,
    tip_nomi VARCHAR(1),
    tip_lito VARCHAR(2),       -- 'O' or 'OV' ordinary, 'M' minimum
    val_base DOUBLE PRECISION, -- base, percentage and value of the ordinary withholding
    por_rete DOUBLE PRECISION,
    val_rete DOUBLE PRECISION,
    bas_minr DOUBLE PRECISION, -- base and value of the minimum withholding
    vlr_minr DOUBLE PRECISION,
    ded_depe DOUBLE PRECISION  -- deduction for dependants
);
CREATE INDEX nm_basre_lookup ON nm_basre (cod_empr, cod_empl, fec_acum);

------------------------------------------------------------------------------------------------------------------------
-- Overtime parameters
------------------------------------------------------------------------------------------------------------------------

-- Overtime parameters of a company.
CREATE TABLE nm_tovel (
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1),
    cod_empr SMALLINT NOT NULL,
    cod_tipc SMALLINT,         -- calendar
    max_hoex DOUBLE PRECISION, -- most hours of overtime
    diu_inic TIMESTAMP,        -- times of day, on 30 December 1899, of the day, night and Sunday windows
    diu_fina TIMESTAMP,
    noc_inic TIMESTAMP,
    noc_fina TIMESTAMP,
    dom_inic TIMESTAMP,
    dom_fina TIMESTAMP,
    hed_ordi SMALLINT,         -- concepts of overtime by day and by night, on ordinary days and on holidays
    hed_fest SMALLINT,
    hen_ordi SMALLINT,
    hen_fest SMALLINT,
    hex_domi SMALLINT,         -- concept of Sunday work
    hex_reno SMALLINT,         -- concepts of the night surcharge, on ordinary days and on holidays
    hex_rnfe SMALLINT,
    cod_rang SMALLINT,
    man_grad VARCHAR(1),       -- the rows of nm_pheag go by grade
    fec_maxi TIMESTAMP,        -- last day for entering overtime
    com_dofe SMALLINT,         -- concept of the rest that makes up for Sundays and holidays
    cod_prot SMALLINT,
    liq_maes VARCHAR(1),       -- liquidation is enabled
    jrd_mgra VARCHAR(1),       -- the rows of nm_phetp go by grade
    mes_pres SMALLINT,         -- months until a claim lapses
    int_pres SMALLINT,         -- months for which that term can be interrupted
    tie_limi SMALLINT,         -- time allowed for taking compensatory rest
    reg_unme VARCHAR(1),       -- one record a month
    PRIMARY KEY (cod_empr)
);

-- Overtime norms for each level of post.
CREATE TABLE nm_pheag (
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1),
    cod_empr SMALLINT NOT NULL,
    cod_nive VARCHAR(2) NOT NULL,
    gra_carg VARCHAR(4),       -- first and last grade
    gra_carf VARCHAR(4),
    top_comp DOUBLE PRECISION, -- most days of compensatory rest
    fnr_desd TIMESTAMP NOT NULL, -- validity of the norm
    fnr_hast TIMESTAMP NOT NULL,
    ctl_rnoc VARCHAR(1),       -- the night surcharge is controlled
    num_reso VARCHAR(20),
    fec_reso TIMESTAMP,
    liq_comp VARCHAR(1),       -- compensatory rest is paid
    PRIMARY KEY (cod_empr, cod_nive, fnr_desd, fnr_hast)
);

-- Working day and tops for each level of post.
CREATE TABLE nm_phetp (
    act_usua VARCHAR(8),
    act_hora TIMESTAMP,
    act_esta VARCHAR(1),
    cod_empr SMALLINT,
    cod_nive VARCHAR(2),
    jor_nada DOUBLE PRECISION, -- hours of the working day
    top_mens DOUBLE PRECISION, -- tops: monthly, of Sundays and holidays, and of the night surcharge
    top_domi DOUBLE PRECISION,
    top_recn DOUBLE PRECISION,
    gra_carg VARCHAR(4),
    gra_carf VARCHAR(4),
    fct_ssdm TIMESTAMP,        -- control date of extra pay and Sundays
    fnr_desd TIMESTAMP,
    fnr_hast TIMESTAMP,
    num_reso VARCHAR(20),
    fec_reso TIMESTAMP
);
CREATE INDEX nm_phetp_lookup ON nm_phetp (cod_empr);

------------------------------------------------------------------------------------------------------------------------
-- Views that the server procedures share
------------------------------------------------------------------------------------------------------------------------

-- Everything liquidated, in the pre-payroll or closed.
CREATE VIEW paid_values AS
SELECT cod_empr, cod_empl, nro_cont, cod_conc, sec_conc, tip_nomi, fec_acum, val_acum, can_acum, 0 AS closed
  FROM nm_preno
 UNION ALL
SELECT cod_empr, cod_empl, nro_cont, cod_conc, sec_conc, tip_nomi, fec_acum, val_acum, can_acum, 1 AS closed
  FROM nm_acumu;

-- What each value paid adds to the base of each prototype that holds its concept. Every concept that is not an earning
-- is a deduction. The fixed part is made of the salary, fixed concepts 1 to 3, the vacation taken and the first of the
-- incapacity concepts, as in the engine's own query.
CREATE VIEW base_values AS
SELECT paid.cod_empr, paid.cod_empl, paid.nro_cont, paid.fec_acum, line.cod_prot,
       line.por_prom * paid.val_acum / 100 AS amount,
       CASE WHEN concept.tip_conc = 'I' THEN 1 ELSE -1 END AS sign,
       paid.cod_conc IN (roles.cod_suel, roles.cod_con1, roles.cod_con2, roles.cod_con3, roles.cod_vact,
                         (SELECT MIN(cod_conc) FROM nm_painc WHERE cod_empr = line.cod_empr)) AS is_fixed
  FROM paid_values paid
  JOIN nm_proto line ON line.cod_empr = paid.cod_empr AND line.cod_conc = paid.cod_conc
  JOIN nm_tprot prototype ON prototype.cod_empr = line.cod_empr AND prototype.cod_prot = line.cod_prot
  JOIN nm_conce concept ON concept.cod_empr = line.cod_empr AND concept.cod_conc = line.cod_conc
  LEFT JOIN nm_parco roles ON roles.cod_empr = line.cod_empr;
