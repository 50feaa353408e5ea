-- Tables of the company database that the client reads and writes.
-- Written in SQL Server's form; the embedded database runs the same script
-- after its types have been translated. One statement per batch, batches
-- separated by GO lines. Comment lines start with two dashes.

-- Organisation: department and post categories
CREATE TABLE 职能部门类别 (
    部门类别代号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    部门类别名称 NVARCHAR(50) NOT NULL
)
GO
CREATE TABLE 岗位类别 (
    岗位类别编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    岗位类别名称 NVARCHAR(50) NOT NULL
)
GO

-- Organisation: departments and their superiors over time
CREATE TABLE 职能部门new (
    职能部门编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    职能部门ID INT NULL,
    职能部门名称 NVARCHAR(100) NOT NULL,
    简称 NVARCHAR(20) NULL,
    职能部门类别代号 NVARCHAR(20) NULL,
    显示协调位置 INT NULL,
    发票领用 BIT NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_职能部门new_职能部门类别代号 ON 职能部门new (职能部门类别代号)
GO
CREATE TABLE 上级部门new (
    职能部门编号 NVARCHAR(20) NOT NULL,
    上级部门编号 NVARCHAR(20) NULL,
    起始日期 DATETIME NOT NULL,
    终止日期 DATETIME NULL,
    CONSTRAINT PK_上级部门new PRIMARY KEY (职能部门编号, 起始日期)
)
GO
CREATE INDEX IX_上级部门new_上级部门编号 ON 上级部门new (上级部门编号)
GO

-- Organisation: employees, posts and who holds which post
CREATE TABLE 员工档案 (
    工号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    姓名 NVARCHAR(50) NULL,
    英文名 NVARCHAR(100) NULL,
    帐号密码 NVARCHAR(50) NULL,
    临时工号 NVARCHAR(20) NULL,
    正式工号 NVARCHAR(20) NULL,
    员工类别 NVARCHAR(50) NULL,
    离职日期 DATETIME NULL
)
GO
CREATE TABLE 岗位信息new (
    岗位代号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    岗位名称 NVARCHAR(100) NOT NULL,
    职能部门代号 NVARCHAR(20) NOT NULL,
    岗位类别代号 NVARCHAR(20) NULL,
    工号 NVARCHAR(20) NULL,
    部门主管 BIT NULL,
    主要职责 NVARCHAR(MAX) NULL,
    备注 NVARCHAR(500) NULL,
    起始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_岗位信息new_职能部门代号 ON 岗位信息new (职能部门代号)
GO
CREATE INDEX IX_岗位信息new_工号 ON 岗位信息new (工号)
GO
CREATE TABLE 岗位员工new (
    员工代号 NVARCHAR(20) NOT NULL,
    岗位代号 NVARCHAR(20) NOT NULL,
    主要岗位 BIT NULL,
    入岗日期 DATETIME NULL,
    离岗日期 DATETIME NULL
)
GO
CREATE INDEX IX_岗位员工new_员工代号 ON 岗位员工new (员工代号)
GO
CREATE INDEX IX_岗位员工new_岗位代号 ON 岗位员工new (岗位代号)
GO

-- Organisation: managed estates and the departments that run them
CREATE TABLE 设置管理处 (
    GYD_DH NVARCHAR(20) NOT NULL PRIMARY KEY,
    GYD_Name NVARCHAR(100) NULL,
    对应部门代号 NVARCHAR(20) NULL,
    商用物业 INT NULL
)
GO
CREATE INDEX IX_设置管理处_对应部门代号 ON 设置管理处 (对应部门代号)
GO

-- Permissions: permission groups, their menu items and their grants to posts
CREATE TABLE [Group] (
    GroupID NVARCHAR(20) NOT NULL PRIMARY KEY,
    FileLevel INT NULL
)
GO
CREATE TABLE GroupPrivilege (
    GroupID NVARCHAR(20) NOT NULL,
    FormName NVARCHAR(100) NOT NULL,
    Popedom BIT NULL,
    CONSTRAINT PK_GroupPrivilege PRIMARY KEY (GroupID, FormName)
)
GO
CREATE TABLE 岗位权限设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    组代号 NVARCHAR(20) NOT NULL,
    岗位代号 NVARCHAR(20) NOT NULL,
    授权 BIT NULL
)
GO
CREATE INDEX IX_岗位权限设置_岗位代号 ON 岗位权限设置 (岗位代号)
GO
CREATE INDEX IX_岗位权限设置_组代号 ON 岗位权限设置 (组代号)
GO
CREATE TABLE 专项审核权限表 (
    类型 NVARCHAR(20) NOT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_专项审核权限表_部门代号 ON 专项审核权限表 (部门代号)
GO

-- Delegation: a post hands one kind of approval to another post for a period
CREATE TABLE 权限委托设置 (
    岗位 NVARCHAR(20) NOT NULL,
    受委托岗位 NVARCHAR(20) NOT NULL,
    委托类型 NVARCHAR(50) NOT NULL,
    委托开始日期 DATETIME NOT NULL,
    委托结束日期 DATETIME NOT NULL
)
GO
CREATE INDEX IX_权限委托设置_受委托岗位 ON 权限委托设置 (受委托岗位)
GO

-- Settings: by name, by code, and each user's stock approval phrases
CREATE TABLE 系统设置表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    名称 NVARCHAR(50) NOT NULL,
    值 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_系统设置表_名称 ON 系统设置表 (名称)
GO
CREATE TABLE SystemSetup (
    Code NVARCHAR(50) NOT NULL PRIMARY KEY,
    Value NVARCHAR(MAX) NULL
)
GO
CREATE TABLE 个性化设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    员工编号 NVARCHAR(20) NOT NULL,
    关联信息 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_个性化设置_员工编号 ON 个性化设置 (员工编号)
GO

-- Claims: the claim header, its lines and the supporting documents of each
-- line. Claim numbers are the year, the department code and a serial over the
-- whole table (流水号); no two claims share a number.
CREATE TABLE 报销单表 (
    报销单ID INT IDENTITY(1,1) PRIMARY KEY,
    报销单编号 NVARCHAR(50) NOT NULL,
    流水号 INT NULL,
    部门代号 NVARCHAR(20) NULL,
    部门类别编号 NVARCHAR(20) NULL,
    报销人 NVARCHAR(50) NULL,
    制单人 NVARCHAR(50) NULL,
    报销日期 DATETIME NULL,
    报销类型 NVARCHAR(20) NULL,
    报销费用类别 NVARCHAR(50) NULL,
    付款方式 NVARCHAR(50) NULL,
    发卡银行 NVARCHAR(100) NULL,
    银行卡种类 NVARCHAR(50) NULL,
    银行卡号 NVARCHAR(50) NULL,
    对方单位名称 NVARCHAR(200) NULL,
    对方银行 NVARCHAR(200) NULL,
    对方帐号 NVARCHAR(100) NULL,
    报销单类型 NVARCHAR(20) NULL,
    审批路径编号 NVARCHAR(20) NULL,
    报批日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL,
    审批环节序号 INT NULL,
    审批通过 INT NULL,
    审批日期 DATETIME NULL,
    作废日期 DATETIME NULL,
    金额 DECIMAL(18,2) NULL,
    财务支付确认日期 DATETIME NULL,
    出纳退回 INT NULL DEFAULT 0,
    出纳退回原因 NVARCHAR(500) NULL,
    出纳退回日期 DATETIME NULL,
    凭证编号 NVARCHAR(50) NULL,
    凭证打印日期 DATETIME NULL,
    凭证流水号 INT NULL,
    报销支付单编号 NVARCHAR(50) NULL,
    一事一报 BIT NULL DEFAULT 0,
    票据编号 NVARCHAR(200) NULL,
    合同编号 NVARCHAR(50) NULL,
    合同名称 NVARCHAR(200) NULL,
    出票单位 NVARCHAR(200) NULL,
    甲方 NVARCHAR(200) NULL,
    乙方 NVARCHAR(200) NULL,
    合同总金额 DECIMAL(18,2) NULL,
    合同已付金额 DECIMAL(18,2) NULL,
    本次请款金额 DECIMAL(18,2) NULL,
    合同累计付款 DECIMAL(18,2) NULL,
    合同剩余金额 DECIMAL(18,2) NULL,
    申请付款理由 NVARCHAR(MAX) NULL,
    相关签报 NVARCHAR(500) NULL,
    相关合同 NVARCHAR(500) NULL,
    预算 DECIMAL(18,2) NULL,
    预算余额 DECIMAL(18,2) NULL,
    累计余额 DECIMAL(18,2) NULL,
    剩余预算余额 DECIMAL(18,2) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE UNIQUE INDEX UX_报销单表_报销单编号 ON 报销单表 (报销单编号)
GO
CREATE INDEX IX_报销单表_流水号 ON 报销单表 (流水号)
GO
CREATE INDEX IX_报销单表_部门代号 ON 报销单表 (部门代号)
GO
CREATE TABLE 报销单明细 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    报销单ID INT NOT NULL,
    科目代号 NVARCHAR(50) NULL,
    摘要 NVARCHAR(500) NULL,
    金额 DECIMAL(18,2) NULL,
    税额 DECIMAL(18,2) NULL,
    应税科目 NVARCHAR(50) NULL,
    预算 DECIMAL(18,2) NULL,
    预算余额 DECIMAL(18,2) NULL,
    累计余额 DECIMAL(18,2) NULL,
    剩余预算余额 DECIMAL(18,2) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_报销单明细_报销单ID ON 报销单明细 (报销单ID)
GO
CREATE TABLE 报销附件 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    报销单明细ID INT NOT NULL,
    附件类型 NVARCHAR(50) NULL,
    金额 DECIMAL(18,2) NULL,
    附件数量 DECIMAL(18,2) NULL,
    票据编号 NVARCHAR(200) NULL,
    签报号 NVARCHAR(100) NULL,
    合同编号 NVARCHAR(50) NULL,
    备注 NVARCHAR(500) NULL,
    采购单编号 NVARCHAR(50) NULL,
    采购清单ID INT NULL,
    项目 NVARCHAR(200) NULL,
    品名 NVARCHAR(200) NULL,
    型号 NVARCHAR(200) NULL,
    数量 DECIMAL(18,4) NULL,
    单价 DECIMAL(18,4) NULL,
    出票单位 NVARCHAR(200) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_报销附件_报销单明细ID ON 报销附件 (报销单明细ID)
GO

-- Expense allocation: a sheet splits one cost over receiving departments, one
-- share row per department; its approval makes one claim per share.
CREATE TABLE 分摊单表 (
    分摊单编号 NVARCHAR(50) NOT NULL PRIMARY KEY,
    流水号 INT NULL,
    分摊日期 DATETIME NULL,
    分摊方式 NVARCHAR(50) NULL,
    分摊类型 NVARCHAR(20) NULL,
    分摊费用类别 NVARCHAR(50) NULL,
    付款方式 NVARCHAR(50) NULL,
    发卡银行 NVARCHAR(100) NULL,
    银行卡种类 NVARCHAR(50) NULL,
    银行卡号 NVARCHAR(50) NULL,
    对方单位名称 NVARCHAR(200) NULL,
    对方银行 NVARCHAR(200) NULL,
    对方帐号 NVARCHAR(100) NULL,
    分摊部门 NVARCHAR(20) NULL,
    制单人 NVARCHAR(50) NULL,
    报销人 NVARCHAR(50) NULL,
    对应科目 NVARCHAR(50) NULL,
    附件类型 NVARCHAR(50) NULL,
    项目 NVARCHAR(200) NULL,
    出票单位 NVARCHAR(200) NULL,
    签报号 NVARCHAR(100) NULL,
    规格型号 NVARCHAR(200) NULL,
    品名 NVARCHAR(200) NULL,
    数量 DECIMAL(18,4) NULL,
    单价 DECIMAL(18,4) NULL,
    票据编号 NVARCHAR(200) NULL,
    票据数量 INT NULL,
    金额 DECIMAL(18,2) NULL,
    状态 NVARCHAR(20) NULL,
    分摊说明 NVARCHAR(1000) NULL,
    提交日期 DATETIME NULL,
    报销单ID INT NULL,
    作废日期 DATETIME NULL,
    是否通过 INT NULL,
    通过日期 DATETIME NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_分摊单表_报销单ID ON 分摊单表 (报销单ID)
GO
CREATE INDEX IX_分摊单表_分摊部门 ON 分摊单表 (分摊部门)
GO
CREATE TABLE 分摊单明细表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    分摊单编号 NVARCHAR(50) NOT NULL,
    部门编号 NVARCHAR(20) NULL,
    分摊比例 DECIMAL(18,4) NULL,
    分摊金额 DECIMAL(18,2) NULL,
    报销单编号 NVARCHAR(50) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_分摊单明细表_分摊单编号 ON 分摊单明细表 (分摊单编号)
GO

-- Payments behind claims: contract payment plans and the payments booked on
-- them, purchase payment plans and their payments, and the household bills a
-- refund claim refunded. Voiding or rejecting the claim reverses them.
CREATE TABLE 合同付款计划表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同编号 NVARCHAR(50) NULL,
    付款日期 DATETIME NULL,
    付款金额 DECIMAL(18,2) NULL,
    余额 DECIMAL(18,2) NULL,
    付款条件 NVARCHAR(200) NULL
)
GO
CREATE INDEX IX_合同付款计划表_合同编号 ON 合同付款计划表 (合同编号)
GO
CREATE TABLE 合同付款记录 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同付款计划ID INT NULL,
    付款日期 DATETIME NULL,
    付款金额 DECIMAL(18,2) NULL,
    凭证编号 NVARCHAR(50) NULL,
    支付确认单编号 NVARCHAR(50) NULL,
    科目代号 NVARCHAR(50) NULL,
    备注 NVARCHAR(500) NULL,
    作废 INT NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_合同付款记录_凭证编号 ON 合同付款记录 (凭证编号)
GO
CREATE INDEX IX_合同付款记录_合同付款计划ID ON 合同付款记录 (合同付款计划ID)
GO
CREATE TABLE KC采购付款计划 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    采购单清单ID INT NULL,
    计划日期 DATETIME NULL,
    计划金额 DECIMAL(18,2) NULL,
    已付金额 DECIMAL(18,2) NULL
)
GO
CREATE INDEX IX_KC采购付款计划_采购单清单ID ON KC采购付款计划 (采购单清单ID)
GO
CREATE TABLE KC采购付款记录 (
    计划ID INT NULL,
    报销单ID INT NULL,
    付款日期 DATETIME NULL,
    金额 DECIMAL(18,2) NULL,
    发票编号 NVARCHAR(200) NULL,
    供应商 NVARCHAR(200) NULL,
    处理结果 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_KC采购付款记录_报销单ID ON KC采购付款记录 (报销单ID)
GO
CREATE INDEX IX_KC采购付款记录_计划ID ON KC采购付款记录 (计划ID)
GO
CREATE TABLE WYZJ (
    ZJ_ID INT IDENTITY(1,1) PRIMARY KEY,
    ZH_ID INT NULL,
    ZJ_LX NVARCHAR(20) NULL,
    ZJ_CNY NVARCHAR(6) NULL,
    ZJ_JE DECIMAL(18,4) NULL,
    ZJ_SKRQ DATETIME NULL,
    ZJ_HM NVARCHAR(20) NULL,
    ZJ_DX NVARCHAR(100) NULL,
    ZJ_BDRQ DATETIME NULL,
    ZJ_BZ NVARCHAR(20) NULL,
    FWXZ_DH NVARCHAR(20) NULL,
    FWXZ_ID INT NULL,
    备注 NVARCHAR(500) NULL,
    ZJ_Jzrq DATETIME NULL,
    ZJ_TZRQ DATETIME NULL,
    ZJ_Tkrq DATETIME NULL,
    退款凭证编号 NVARCHAR(50) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_WYZJ_ZH_ID ON WYZJ (ZH_ID)
GO
CREATE INDEX IX_WYZJ_退款凭证编号 ON WYZJ (退款凭证编号)
GO

-- Custom print formats: page layouts kept in the database and maintained
-- outside the client, which only reads them. Lengths are millimetres; Sql
-- and LSql are the header and list queries, each one SELECT without WHERE.
CREATE TABLE 自定义打印格式 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    格式名称 NVARCHAR(100) NOT NULL,
    使用部门 NVARCHAR(150) NULL,
    窗体名称 NVARCHAR(200) NULL,
    Sql NVARCHAR(MAX) NULL,
    LSql NVARCHAR(MAX) NULL,
    LOrder NVARCHAR(200) NULL,
    预览条件 NVARCHAR(500) NULL,
    说明 NVARCHAR(500) NULL,
    PaperHeight REAL NOT NULL,
    PaperWidth REAL NOT NULL,
    头部 REAL NOT NULL,
    列表 REAL NOT NULL,
    底部 REAL NOT NULL
)
GO
CREATE INDEX IX_自定义打印格式_使用部门 ON 自定义打印格式 (使用部门)
GO
CREATE TABLE 自定义打印格式详细 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    格式ID INT NOT NULL,
    类别 NVARCHAR(20) NOT NULL,
    名称 NVARCHAR(100) NOT NULL,
    T REAL NOT NULL,
    L REAL NOT NULL,
    W REAL NOT NULL,
    H REAL NOT NULL,
    字体 NVARCHAR(50) NOT NULL,
    字号 NVARCHAR(20) NOT NULL,
    粗体 BIT NOT NULL,
    斜体 BIT NOT NULL,
    下划线 BIT NOT NULL,
    删除线 BIT NOT NULL,
    换行 BIT NOT NULL,
    行间距 REAL NOT NULL,
    FormatString NVARCHAR(100) NULL,
    对齐 SMALLINT NOT NULL,
    内容 NVARCHAR(MAX) NULL
)
GO
CREATE INDEX IX_自定义打印格式详细_格式ID ON 自定义打印格式详细 (格式ID)
GO

-- Documents: the document names with their numbering, seal and route rules
-- (修改路径: the route may be changed; 流程类型 "单级" is a parallel route;
-- 部门主管审批: the route starts with the drafting department's head;
-- 审批文件: an approval document), kept by other programs and read here
CREATE TABLE XZ文件名称 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文件编号 NVARCHAR(20) NOT NULL,
    文件名称 NVARCHAR(100) NULL,
    文件类型 NVARCHAR(20) NULL,
    流程类型 NVARCHAR(10) NULL,
    是否公告 BIT NULL,
    是否通知 BIT NULL,
    印章名称 NVARCHAR(50) NULL,
    审批文件 BIT NULL,
    公用 BIT NULL,
    修改路径 BIT NULL,
    部门主管审批 BIT NULL,
    撤消日期 DATETIME NULL
)
GO
CREATE INDEX IX_XZ文件名称_文件编号 ON XZ文件名称 (文件编号)
GO
CREATE INDEX IX_XZ文件名称_文件类型 ON XZ文件名称 (文件类型)
GO
-- The default route of a document name, one row per step in 环节序号 order.
-- Kept by other programs, which give it no key column of its own.
CREATE TABLE XZ文件默认流转路径设置 (
    文件编号 NVARCHAR(20) NOT NULL,
    部门编号 NVARCHAR(20) NOT NULL,
    岗位编号 NVARCHAR(20) NOT NULL,
    环节序号 INT NULL,
    需要回复 BIT NULL
)
GO
CREATE INDEX IX_XZ文件默认流转路径设置_文件编号 ON XZ文件默认流转路径设置 (文件编号)
GO
-- The planned route of a document, one row per step: 顺序 is the step's
-- place on a step-by-step route and 0 on a parallel one. 是否查阅, CzyDH and
-- updatedate are written only with steps added while the document travels.
CREATE TABLE XZ文件流转路径 (
    UniqueID INT IDENTITY(1,1) PRIMARY KEY,
    文件ID INT NOT NULL,
    部门 NVARCHAR(20) NULL,
    岗位 NVARCHAR(20) NULL,
    顺序 INT NULL,
    是否主送 INT NULL,
    显示收件人 INT NULL,
    部门主管审批 INT NULL,
    是否查阅 INT NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_XZ文件流转路径_文件ID ON XZ文件流转路径 (文件ID)
GO

-- Contract countersign routes: the steps of each contract's route, listed
-- by 环节序号 then ID. On a single-level route (单级流转 1, the same on every
-- row of a contract) every step has 环节序号 0; on a multi-level one the
-- steps are numbered 1, 2, 3 ... without gaps. 是否有决策权 is the step's
-- veto flag; the contract countersigning reads the same flag under the name
-- 决策权 (its name in 合同流转信息表), so its queries select
-- 是否有决策权 AS 决策权.
CREATE TABLE 合同实际流转路径设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同编号 NVARCHAR(50) NOT NULL,
    环节序号 INT NOT NULL DEFAULT 0,
    部门编号 NVARCHAR(20) NOT NULL,
    岗位编号 NVARCHAR(20) NOT NULL,
    是否有决策权 BIT NOT NULL DEFAULT 0,
    单级流转 BIT NULL
)
GO
CREATE INDEX IX_合同实际流转路径设置_合同编号 ON 合同实际流转路径设置 (合同编号)
GO
-- Countersign rows: one per step a contract has reached. A row waits for
-- its answer while 日期 is empty; 审批人, 同意, 意见 and 日期 are the answer.
CREATE TABLE 合同流转信息表 (
    合同编号 NVARCHAR(50) NOT NULL,
    环节序号 INT NOT NULL DEFAULT 0,
    部门编号 NVARCHAR(20) NOT NULL,
    岗位编号 NVARCHAR(20) NOT NULL,
    决策权 BIT NOT NULL DEFAULT 0,
    审批人 NVARCHAR(50) NULL,
    同意 BIT NULL,
    意见 NVARCHAR(1000) NULL,
    日期 DATETIME NULL
)
GO
CREATE INDEX IX_合同流转信息表_合同编号 ON 合同流转信息表 (合同编号, 部门编号, 岗位编号)
GO
CREATE INDEX IX_合同流转信息表_岗位编号 ON 合同流转信息表 (岗位编号, 部门编号)
GO

-- Saved routing paths: a user's own paths (工号 = the owner's staff number)
-- and the common ones (工号 '00000000'); 单级 0 step by step, otherwise
-- parallel. Their steps by 序号; 审批人 and 审批人Eng are the post's holder
-- when the step was written
CREATE TABLE XZ自定义流转路径设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    工号 NVARCHAR(20) NOT NULL,
    路径名称 NVARCHAR(100) NULL,
    单级 INT NULL
)
GO
CREATE INDEX IX_XZ自定义流转路径设置_工号 ON XZ自定义流转路径设置 (工号)
GO
CREATE TABLE XZ自定义流转路径详细 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    LJID INT NOT NULL,
    序号 INT NULL,
    部门编号 NVARCHAR(20) NULL,
    部门名称 NVARCHAR(100) NULL,
    岗位编号 NVARCHAR(20) NULL,
    岗位名称 NVARCHAR(100) NULL,
    审批人 NVARCHAR(50) NULL,
    审批人Eng NVARCHAR(100) NULL
)
GO
CREATE INDEX IX_XZ自定义流转路径详细_LJID ON XZ自定义流转路径详细 (LJID, 序号)
GO

-- Office documents. One row per document; flags are 1 or 0 (read as set
-- when not 0). A draft has 是否发送 0 and no 发送日期; a sent document
-- travels while 是否结束 is 0; 到期日期 ends the display of a notice or
-- announcement (none: it stays). Stamps are date-times from the server.
CREATE TABLE XZ文件记录 (
    UniqueID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(50) NULL,
    文头 NVARCHAR(20) NULL,
    年 INT NULL,
    月 INT NULL,
    日 INT NULL,
    分隔符 NVARCHAR(10) NULL,
    流水号 INT NULL,
    文件类型 NVARCHAR(20) NULL,
    审批文件 INT NULL DEFAULT 0,
    是否通知 INT NULL DEFAULT 0,
    是否公告 INT NULL DEFAULT 0,
    关联文件ID INT NULL,
    文件标题 NVARCHAR(200) NULL,
    模板类型 NVARCHAR(10) NULL,
    文件内容 NVARCHAR(MAX) NULL,
    文件修改内容 NVARCHAR(MAX) NULL,
    部门 NVARCHAR(20) NULL,
    岗位 NVARCHAR(20) NULL,
    是否回复 INT NULL DEFAULT 0,
    是否作废 INT NULL DEFAULT 0,
    是否发送 INT NULL DEFAULT 0,
    是否结束 INT NULL DEFAULT 0,
    拟稿人 NVARCHAR(20) NULL,
    拟稿日期 DATETIME NULL,
    紧急程度 NVARCHAR(20) NULL,
    到期日期 DATETIME NULL,
    印章名称 NVARCHAR(50) NULL,
    流转类型 NVARCHAR(10) NULL,
    允许修改 INT NULL DEFAULT 0,
    收件岗位 NVARCHAR(20) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL,
    发送日期 DATETIME NULL,
    是否同意 INT NULL,
    结束日期 DATETIME NULL,
    撤销 INT NULL DEFAULT 0,
    撤销日期 DATETIME NULL,
    查阅日期 DATETIME NULL,
    拒绝盖章 INT NULL DEFAULT 0,
    盖章日期 DATETIME NULL,
    盖章人 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_XZ文件记录_岗位 ON XZ文件记录 (岗位)
GO
CREATE INDEX IX_XZ文件记录_拟稿人 ON XZ文件记录 (拟稿人)
GO
-- Delivery rows: one per delivery of a step of a document to a post,
-- pending while 回复日期 is empty. 顺序 is the step (-1 the seal step, with
-- 盖章环节 1); 附加顺序 above 0 marks an auxiliary reviewer of that step.
CREATE TABLE XZ文件流转情况 (
    UniqueID INT IDENTITY(1,1) PRIMARY KEY,
    文件ID INT NOT NULL,
    部门 NVARCHAR(20) NULL,
    岗位 NVARCHAR(20) NULL,
    顺序 INT NULL,
    附加顺序 INT NULL,
    是否主送 INT NULL DEFAULT 0,
    送达时间 DATETIME NULL,
    是否查阅 INT NULL DEFAULT 0,
    查阅人 NVARCHAR(50) NULL,
    查阅人工号 NVARCHAR(20) NULL,
    回复日期 DATETIME NULL,
    回复内容 NVARCHAR(MAX) NULL,
    是否同意 INT NULL,
    盖章环节 INT NULL DEFAULT 0,
    拒绝盖章 INT NULL DEFAULT 0,
    拒绝原因 NVARCHAR(500) NULL,
    要求回看日期 DATETIME NULL,
    回看日期 DATETIME NULL,
    公开 INT NULL DEFAULT 0,
    统一回复 INT NULL DEFAULT 0,
    备注 NVARCHAR(500) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
-- The desk finds a post's rows by the first, a document's rows by the second
CREATE INDEX IX_XZ文件流转情况_岗位 ON XZ文件流转情况 (岗位)
GO
CREATE INDEX IX_XZ文件流转情况_文件ID ON XZ文件流转情况 (文件ID, 顺序)
GO
-- Attachments of a document; a revision copy names the attachment it
-- revises (原附件ID), which names its copy (修订附件ID)
CREATE TABLE XZ文件附件 (
    UniqueID INT IDENTITY(1,1) PRIMARY KEY,
    行政文件ID INT NOT NULL,
    附件标题 NVARCHAR(200) NULL,
    扩展名 NVARCHAR(20) NULL,
    附件内容 VARBINARY(MAX) NULL,
    原附件ID INT NULL,
    修订附件ID INT NULL,
    模板附件 INT NULL DEFAULT 0,
    编辑人 NVARCHAR(20) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_XZ文件附件_行政文件ID ON XZ文件附件 (行政文件ID)
GO
-- Document types (XZ文件名称.文件类型 names one) and urgency levels, kept
-- by other programs and read here
CREATE TABLE XZ文件类型 (
    id INT IDENTITY(1,1) PRIMARY KEY,
    类型编号 NVARCHAR(20) NOT NULL,
    类型名称 NVARCHAR(100) NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_XZ文件类型_类型编号 ON XZ文件类型 (类型编号)
GO
CREATE TABLE XZ紧急程度 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    紧急程度 NVARCHAR(20) NOT NULL,
    时限 REAL NULL,
    岗位 NVARCHAR(100) NULL,
    岗位编号 NVARCHAR(20) NULL,
    序 INT NULL
)
GO
-- Sign-offs: one row per sign-off of any kind; 文号字 is its number and the
-- key by which the other sign-off tables refer to it
CREATE TABLE 签报情况表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文号字 NVARCHAR(50) NOT NULL,
    流水号 NVARCHAR(20) NULL,
    签报类型代号 NVARCHAR(3) NULL,
    签报标题 NVARCHAR(200) NULL,
    签报类型 NVARCHAR(50) NULL,
    类型详细 NVARCHAR(50) NULL,
    部门编号 NVARCHAR(20) NULL,
    管理处 NVARCHAR(20) NULL,
    签报事由 NVARCHAR(MAX) NULL,
    用户代号 NVARCHAR(20) NULL,
    拟稿人 NVARCHAR(50) NULL,
    拟稿日期 DATETIME NULL,
    提交日期 DATETIME NULL,
    发送 BIT NULL,
    结果 NVARCHAR(50) NULL,
    作废 BIT NOT NULL DEFAULT 0,
    作废日期 DATETIME NULL,
    结束 BIT NOT NULL DEFAULT 0,
    数据修改日期 DATETIME NULL,
    审批日期 DATETIME NULL,
    sc BIT NULL,
    自动修改 BIT NULL,
    备注 NVARCHAR(500) NULL,
    报空管理费 BIT NULL,
    同意修改 BIT NULL,
    ZH_ID INT NULL,
    调整日期 DATETIME NULL,
    房屋性质 NVARCHAR(20) NULL,
    调整金额 DECIMAL(18,4) NULL,
    计算方式 NVARCHAR(50) NULL,
    收费项目 NVARCHAR(20) NULL,
    精度 NVARCHAR(20) NULL,
    处理人 NVARCHAR(50) NULL,
    签报性质 NVARCHAR(100) NULL
)
GO
CREATE UNIQUE INDEX UX_签报情况表_文号字 ON 签报情况表 (文号字, 流水号)
GO
CREATE INDEX IX_签报情况表_用户代号 ON 签报情况表 (用户代号)
GO
CREATE TABLE 签报附件情况表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    签报文号 NVARCHAR(50) NOT NULL,
    附件名称 NVARCHAR(200) NULL,
    文件名 NVARCHAR(260) NULL,
    内容 VARBINARY(MAX) NULL,
    备注 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_签报附件情况表_签报文号 ON 签报附件情况表 (签报文号)
GO
CREATE TABLE 签报减免信息 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文号 NVARCHAR(50) NOT NULL,
    ZH_ID INT NULL,
    项目代号 NVARCHAR(20) NULL,
    项目名称 NVARCHAR(100) NULL,
    标准金额 DECIMAL(18,4) NULL,
    OLD应收金额 DECIMAL(18,4) NULL,
    应收金额 DECIMAL(18,4) NULL,
    减免方式 NVARCHAR(50) NULL,
    减免开始日期 DATETIME NULL,
    减免结束日期 DATETIME NULL,
    减免金额 DECIMAL(18,4) NULL,
    减免日期 DATETIME NULL
)
GO
CREATE INDEX IX_签报减免信息_文号 ON 签报减免信息 (文号)
GO
CREATE TABLE 签报更名信息 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文号 NVARCHAR(50) NOT NULL,
    S_ID INT NULL,
    原业户姓名 NVARCHAR(100) NULL,
    现业户姓名 NVARCHAR(100) NULL,
    更改日期 DATETIME NULL,
    updatedate DATETIME NULL,
    CzyDH NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_签报更名信息_文号 ON 签报更名信息 (文号)
GO
-- Route steps a sign-off has reached; submission writes the first
CREATE TABLE 签报流转情况表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    签报文号 NVARCHAR(50) NOT NULL,
    部门编号 NVARCHAR(20) NULL,
    岗位编号 NVARCHAR(20) NULL,
    顺序 INT NULL,
    流程序 INT NULL,
    审批人 NVARCHAR(50) NULL,
    意见 NVARCHAR(MAX) NULL,
    日期 DATETIME NULL,
    同意 BIT NULL,
    附加流程 BIT NULL,
    用户代号 NVARCHAR(20) NULL,
    用户名 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_签报流转情况表_签报文号 ON 签报流转情况表 (签报文号)
GO
-- Sign-off approval routes (kept by other programs): one row per route,
-- its steps in 签报流程设置
CREATE TABLE 签报流程 (
    流程代号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    流程名称 NVARCHAR(100) NULL,
    签报类型名称 NVARCHAR(50) NULL,
    签报类别 NVARCHAR(50) NULL,
    部门类别 NVARCHAR(20) NULL,
    设置日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE TABLE 签报流程设置 (
    流程代号 NVARCHAR(20) NOT NULL,
    顺序 INT NULL,
    部门编号 NVARCHAR(20) NULL,
    岗位编号 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_签报流程设置_流程代号 ON 签报流程设置 (流程代号)
GO

-- Estates' buildings, rooms and households (kept by other programs)
CREATE TABLE 楼表 (
    L_ID INT NOT NULL PRIMARY KEY,
    管理处 NVARCHAR(20) NULL,
    地址1 NVARCHAR(50) NULL,
    字1 NVARCHAR(20) NULL,
    地址2 NVARCHAR(50) NULL,
    字2 NVARCHAR(20) NULL,
    地址3 NVARCHAR(50) NULL,
    字3 NVARCHAR(20) NULL,
    地址4 NVARCHAR(50) NULL,
    字4 NVARCHAR(20) NULL,
    路 NVARCHAR(100) NULL,
    弄 NVARCHAR(20) NULL,
    支弄 NVARCHAR(20) NULL,
    号 NVARCHAR(20) NULL,
    sc BIT NULL
)
GO
CREATE INDEX IX_楼表_管理处 ON 楼表 (管理处)
GO
CREATE TABLE 室表 (
    S_ID INT NOT NULL PRIMARY KEY,
    L_ID INT NULL,
    室 NVARCHAR(20) NULL,
    字 NVARCHAR(20) NULL,
    建筑面积 DECIMAL(18,4) NULL,
    房屋性质 NVARCHAR(20) NULL,
    sc BIT NULL
)
GO
CREATE INDEX IX_室表_L_ID ON 室表 (L_ID)
GO
CREATE TABLE 业主表 (
    ZH_ID INT IDENTITY(1,1) PRIMARY KEY,
    S_ID INT NULL,
    姓名 NVARCHAR(100) NULL,
    说明 NVARCHAR(50) NULL,
    联系方式 NVARCHAR(100) NULL,
    工作单位 NVARCHAR(200) NULL,
    身份证 NVARCHAR(50) NULL,
    购房日期 DATETIME NULL,
    进户日期 DATETIME NULL,
    开始收费日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL,
    签报文号 NVARCHAR(50) NULL,
    变更日期 DATETIME NULL,
    updatedate DATETIME NULL,
    Czy_ID NVARCHAR(20) NULL,
    sc BIT NULL DEFAULT 0
)
GO
CREATE INDEX IX_业主表_S_ID ON 业主表 (S_ID)
GO
CREATE TABLE 业主信息变更 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    ZH_ID INT NULL,
    S_ID INT NULL,
    变更日期 NVARCHAR(20) NULL,
    说明 NVARCHAR(50) NULL,
    签报文号 NVARCHAR(50) NULL,
    姓名 NVARCHAR(100) NULL,
    updatedate NVARCHAR(20) NULL,
    联系方式 NVARCHAR(100) NULL,
    工作单位 NVARCHAR(200) NULL,
    身份证 NVARCHAR(50) NULL,
    购房日期 DATETIME NULL,
    进户日期 DATETIME NULL,
    开始收费日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL,
    czy_ID NVARCHAR(20) NULL,
    户籍所在地 NVARCHAR(200) NULL,
    交房日期 DATETIME NULL,
    收楼日期 DATETIME NULL,
    装修日期 DATETIME NULL,
    退户日期 DATETIME NULL,
    迁出备注 NVARCHAR(500) NULL,
    interacted BIT NULL,
    SC BIT NULL,
    BG_dkf NVARCHAR(50) NULL,
    BG_dqx NVARCHAR(50) NULL,
    BG_kfglf NVARCHAR(50) NULL,
    BG_kfqx NVARCHAR(50) NULL,
    BG_zt NVARCHAR(50) NULL,
    ZH_LXDH NVARCHAR(100) NULL,
    BG_xzh NVARCHAR(50) NULL
)
GO
-- Fee items, house natures, the fee register and its adjustments
CREATE TABLE SETUPSFXM (
    DH NVARCHAR(20) NOT NULL PRIMARY KEY,
    XM NVARCHAR(100) NULL,
    收费类别 NVARCHAR(50) NULL
)
GO
CREATE TABLE FWXZK (
    FWXZ_DH NVARCHAR(20) NOT NULL PRIMARY KEY,
    FWXZ_XZ NVARCHAR(100) NULL,
    FWXZ_ID INT NULL
)
GO
CREATE TABLE WYDJ (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    ZH_ID INT NULL,
    DH NVARCHAR(20) NULL,
    BZ DECIMAL(18,4) NULL,
    JE DECIMAL(18,4) NULL,
    Histroy SMALLINT NULL DEFAULT 0,
    StDate DATETIME NULL,
    ZL_ID INT NULL,
    CZY_ID NVARCHAR(20) NULL,
    updatedate DATETIME NULL,
    interacted BIT NULL,
    SC BIT NULL,
    WenHao NVARCHAR(50) NULL,
    TZ_ID INT NULL,
    备注 NVARCHAR(500) NULL,
    GYD NVARCHAR(20) NULL,
    代扣单位 NVARCHAR(100) NULL,
    类型 NVARCHAR(50) NULL,
    计算方式 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_WYDJ_ZH_ID ON WYDJ (ZH_ID)
GO
CREATE TABLE WYZJ_TZ (
    TZ_ID INT IDENTITY(1,1) PRIMARY KEY,
    S_ID INT NULL,
    TZ_LX NVARCHAR(20) NULL,
    TZ_je DECIMAL(18,4) NULL,
    TZ_sszj DECIMAL(18,4) NULL,
    TZ_tzrq DATETIME NULL,
    wenhao NVARCHAR(50) NULL,
    tz_bzjetzs DECIMAL(18,4) NULL,
    tz_ssjetzs DECIMAL(18,4) NULL,
    tz_sm NVARCHAR(200) NULL,
    czy_ID NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_WYZJ_TZ_S_ID ON WYZJ_TZ (S_ID)
GO
-- Households whose daily fee standard a fee-standard adjustment sign-off
-- changes (kept by the drafting program of those sign-offs)
CREATE TABLE 日常收费标准调整签报明细 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    签报编号 NVARCHAR(50) NOT NULL,
    S_ID INT NULL,
    原金额 DECIMAL(18,4) NULL,
    新金额 DECIMAL(18,4) NULL,
    差额 DECIMAL(18,4) NULL,
    单价 DECIMAL(18,4) NULL,
    分等标准 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_日常收费标准调整签报明细_签报编号 ON 日常收费标准调整签报明细 (签报编号)
GO
CREATE INDEX IX_签报流转情况表_岗位编号 ON 签报流转情况表 (岗位编号)
GO

-- Files of a claim's supporting documents: an invoice picture is a reduced
-- JPEG (J图片) with its thumbnail (J图标) and 后缀 "Jpg"; a document is kept
-- byte for byte with the suffix of its file name. 图片 and 图标 are the older
-- picture columns; 图片 holds the picture text the picture viewer reads.
CREATE TABLE 报销附件图片 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    附件ID INT NULL,
    J图片 VARBINARY(MAX) NULL,
    J图标 VARBINARY(MAX) NULL,
    后缀 NVARCHAR(50) NULL,
    图片 NVARCHAR(MAX) NULL,
    图标 VARBINARY(MAX) NULL
)
GO
CREATE INDEX IX_报销附件图片_附件ID ON 报销附件图片 (附件ID)
GO
-- Purchase orders and their lines, kept by the stock programs; the claim
-- attachments only read them.
CREATE TABLE KC采购单 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    采购单编号 NVARCHAR(50) NULL
)
GO
CREATE TABLE KC采购单清单 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    采购单ID INT NULL,
    物品编号 NVARCHAR(50) NULL,
    名称 NVARCHAR(200) NULL,
    单位 NVARCHAR(20) NULL,
    采购数量 DECIMAL(18,4) NULL,
    采购单价 DECIMAL(18,4) NULL,
    金额 DECIMAL(18,2) NULL
)
GO
CREATE INDEX IX_KC采购单清单_采购单ID ON KC采购单清单 (采购单ID)
GO
-- The households of a fee-standard adjustment sign-off with their old and
-- proposed standards, every value as the sheet showed it
CREATE TABLE 签报收费标准情况表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    签报文号 NVARCHAR(50) NOT NULL,
    S_ID NVARCHAR(20) NULL,
    ZH_ID NVARCHAR(20) NULL,
    费用项目代号 NVARCHAR(20) NULL,
    费用项目名称 NVARCHAR(100) NULL,
    说明 NVARCHAR(200) NULL,
    原标准 NVARCHAR(30) NULL,
    原实收 NVARCHAR(30) NULL,
    标准金额 NVARCHAR(30) NULL,
    实收金额 NVARCHAR(30) NULL,
    调整日期 NVARCHAR(30) NULL,
    备注 NVARCHAR(500) NULL,
    地址 NVARCHAR(200) NULL,
    业户 NVARCHAR(100) NULL
)
GO
CREATE INDEX IX_签报收费标准情况表_签报文号 ON 签报收费标准情况表 (签报文号)
GO

-- Document drafting: the numbering rule of each document name (编号 is the
-- name's 文件编号), the departments a non-common name is offered to, the
-- seals in use, the body templates of the names (模板文件类型 "HTML" or
-- RTF) with the pictures of HTML templates (ImageName relative to the
-- client's HTMLTemplate folder), and the pictures of stored HTML bodies
CREATE TABLE 编码规则 (
    编号 NVARCHAR(20) NOT NULL,
    文头 NVARCHAR(20) NULL,
    是否部门简称 BIT NULL,
    是否含年 BIT NULL,
    是否含月 BIT NULL,
    流水号位数 INT NULL
)
GO
CREATE INDEX IX_编码规则_编号 ON 编码规则 (编号)
GO
CREATE TABLE 文件使用部门设置 (
    文件编号 NVARCHAR(20) NOT NULL,
    部门 NVARCHAR(20) NOT NULL
)
GO
CREATE INDEX IX_文件使用部门设置_部门 ON 文件使用部门设置 (部门)
GO
CREATE TABLE XZ印章设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(20) NULL,
    名称 NVARCHAR(50) NOT NULL,
    文件 VARBINARY(MAX) NULL,
    宽度 INT NULL,
    高度 INT NULL,
    部门 NVARCHAR(20) NULL,
    岗位 NVARCHAR(20) NULL,
    作废日期 DATETIME NULL,
    作废原因 NVARCHAR(200) NULL,
    已销毁 BIT NULL,
    销毁日期 DATETIME NULL,
    销毁人 NVARCHAR(20) NULL
)
GO
CREATE TABLE XZ文件模板 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    行政文件ID INT NOT NULL,
    文件编号 NVARCHAR(20) NULL,
    模板标题 NVARCHAR(200) NULL,
    模板文件类型 NVARCHAR(10) NULL,
    模板内容 NVARCHAR(MAX) NULL
)
GO
CREATE INDEX IX_XZ文件模板_行政文件ID ON XZ文件模板 (行政文件ID)
GO
CREATE TABLE XZ文件模板图片 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    TemplatID INT NOT NULL,
    ImageName NVARCHAR(200) NULL,
    Image VARBINARY(MAX) NULL
)
GO
CREATE INDEX IX_XZ文件模板图片_TemplatID ON XZ文件模板图片 (TemplatID)
GO
CREATE TABLE XZ文件记录图片 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    FileID INT NOT NULL,
    ImageName NVARCHAR(200) NULL,
    Image VARBINARY(MAX) NULL
)
GO
CREATE INDEX IX_XZ文件记录图片_FileID ON XZ文件记录图片 (FileID)
GO
CREATE TABLE 报销单审批路径 (
    报销单ID INT NOT NULL,
    序号 INT NOT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_报销单审批路径_报销单ID ON 报销单审批路径 (报销单ID, 序号)
GO
CREATE TABLE 报销单审批 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    报销单ID INT NOT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL,
    审批环节序号 INT NULL,
    层次 INT NULL,
    同意 INT NULL DEFAULT 0,
    审批日期 DATETIME NULL,
    审批意见 NVARCHAR(500) NULL,
    审批人 NVARCHAR(50) NULL,
    Czydh NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_报销单审批_报销单ID ON 报销单审批 (报销单ID, 审批日期)
GO
CREATE TABLE 报销审批路径设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    审批路径代号 NVARCHAR(20) NOT NULL,
    报销部门类别代号 NVARCHAR(20) NULL,
    报销类别 NVARCHAR(50) NULL,
    金额下限 DECIMAL(18,2) NULL,
    金额上限 DECIMAL(18,2) NULL,
    本部门主管审批 INT NULL
)
GO
CREATE TABLE 报销审批路径 (
    报销审批ID INT NOT NULL,
    审批环节序号 INT NOT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_报销审批路径_报销审批ID ON 报销审批路径 (报销审批ID)
GO
CREATE TABLE 银行卡设置 (
    员工编号 NVARCHAR(20) NOT NULL,
    卡名 NVARCHAR(50) NULL,
    银行 NVARCHAR(100) NULL,
    卡号 NVARCHAR(50) NULL,
    用途 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_银行卡设置_员工编号 ON 银行卡设置 (员工编号)
GO
CREATE TABLE 银行帐号 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    部门编号 NVARCHAR(20) NOT NULL,
    对方单位 NVARCHAR(200) NULL,
    开户银行 NVARCHAR(200) NULL,
    银行帐号 NVARCHAR(100) NULL
)
GO
CREATE INDEX IX_银行帐号_部门编号 ON 银行帐号 (部门编号)
GO
CREATE TABLE 科目类别 (
    类别 NVARCHAR(50) NOT NULL PRIMARY KEY,
    税额科目 NVARCHAR(50) NULL,
    终止 BIT NULL DEFAULT 0
)
GO
CREATE TABLE 财务科目 (
    科目代号 NVARCHAR(50) NOT NULL PRIMARY KEY,
    科目名称 NVARCHAR(200) NOT NULL,
    上级科目代号 NVARCHAR(50) NULL,
    预算 BIT NULL DEFAULT 0,
    非预算 BIT NULL DEFAULT 0,
    其他 BIT NULL DEFAULT 0,
    终止日期 DATETIME NULL,
    冲成本 BIT NULL DEFAULT 0,
    向公司借款 BIT NULL DEFAULT 0,
    费用类别 NVARCHAR(50) NULL,
    支出项 INT NULL
)
GO
CREATE INDEX IX_财务科目_上级科目代号 ON 财务科目 (上级科目代号)
GO
CREATE TABLE 科目类别对应科目 (
    类别 NVARCHAR(50) NOT NULL,
    科目代号 NVARCHAR(50) NOT NULL
)
GO
CREATE INDEX IX_科目类别对应科目_科目代号 ON 科目类别对应科目 (科目代号)
GO
CREATE TABLE 预算计划 (
    计划编号 NVARCHAR(50) NOT NULL PRIMARY KEY,
    部门代号 NVARCHAR(20) NOT NULL,
    年度 INT NOT NULL,
    预算体系编号 NVARCHAR(20) NULL,
    审核状态 NVARCHAR(20) NULL,
    审核通过 INT NULL DEFAULT 0,
    审批环节序号 INT NULL,
    审核完成日期 DATETIME NULL,
    updatedate DATETIME NULL,
    czydh NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_预算计划_部门代号 ON 预算计划 (部门代号, 年度)
GO
CREATE TABLE 预算详细 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    计划编号 NVARCHAR(50) NOT NULL,
    序 INT NULL,
    科目代码 NVARCHAR(50) NULL,
    公式 NVARCHAR(500) NULL,
    数据来源 NVARCHAR(20) NULL,
    年度预算总额 DECIMAL(18,2) NULL,
    一月 DECIMAL(18,2) NULL,
    二月 DECIMAL(18,2) NULL,
    三月 DECIMAL(18,2) NULL,
    四月 DECIMAL(18,2) NULL,
    五月 DECIMAL(18,2) NULL,
    六月 DECIMAL(18,2) NULL,
    七月 DECIMAL(18,2) NULL,
    八月 DECIMAL(18,2) NULL,
    九月 DECIMAL(18,2) NULL,
    十月 DECIMAL(18,2) NULL,
    十一月 DECIMAL(18,2) NULL,
    十二月 DECIMAL(18,2) NULL,
    备注 NVARCHAR(200) NULL,
    数据代号 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_预算详细_计划编号 ON 预算详细 (计划编号, 科目代码)
GO
CREATE TABLE 预算调整审批单 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    调整单编号 NVARCHAR(50) NULL,
    预算计划编号 NVARCHAR(50) NOT NULL,
    部门代号 NVARCHAR(20) NULL,
    类型 NVARCHAR(50) NULL,
    事由 NVARCHAR(500) NULL,
    拟调整科目代号 NVARCHAR(50) NULL,
    拟调整月份 NVARCHAR(10) NULL,
    制单人 NVARCHAR(50) NULL,
    提交审批日期 DATETIME NULL,
    追加支出金额 DECIMAL(18,2) NULL,
    追加收入金额 DECIMAL(18,2) NULL,
    年度利润 DECIMAL(18,2) NULL,
    年度利润变动额 DECIMAL(18,2) NULL,
    审批路径编号 NVARCHAR(20) NULL,
    备注 NVARCHAR(500) NULL,
    状态 NVARCHAR(20) NULL,
    是否通过 INT NULL,
    审批日期 DATETIME NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_预算调整审批单_预算计划编号 ON 预算调整审批单 (预算计划编号)
GO
CREATE TABLE 预算调整详细 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    调整单编号 NVARCHAR(50) NULL,
    预算调整ID INT NOT NULL,
    科目代码 NVARCHAR(50) NULL,
    科目名称 NVARCHAR(200) NULL,
    月份 NVARCHAR(10) NULL,
    原预算金额 DECIMAL(18,2) NULL,
    累计预算余额 DECIMAL(18,2) NULL,
    拟调整预算额 DECIMAL(18,2) NULL,
    支出增减额 DECIMAL(18,2) NULL,
    收入增减额 DECIMAL(18,2) NULL,
    支出项 INT NOT NULL DEFAULT 1
)
GO
CREATE INDEX IX_预算调整详细_预算调整ID ON 预算调整详细 (预算调整ID)
GO
CREATE TABLE 收入凭证 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    收款部门编号 NVARCHAR(20) NULL,
    凭证日期 DATETIME NULL,
    交审日期 DATETIME NULL,
    审批日期 DATETIME NULL,
    审批同意 INT NULL,
    作废日期 DATETIME NULL
)
GO
CREATE INDEX IX_收入凭证_收款部门编号 ON 收入凭证 (收款部门编号, 凭证日期)
GO
CREATE TABLE 收入凭证明细 (
    凭证ID INT NOT NULL,
    科目代号 NVARCHAR(50) NULL,
    科目名称 NVARCHAR(200) NULL,
    贷方金额 DECIMAL(18,2) NULL,
    借方金额 DECIMAL(18,2) NULL
)
GO
CREATE INDEX IX_收入凭证明细_凭证ID ON 收入凭证明细 (凭证ID)
GO
CREATE INDEX IX_报销单表_部门代号_报批日期 ON 报销单表 (部门代号, 报批日期)
GO

-- Vouchers: stored page layouts (size, ruled lines, fixed texts and the
-- places of a claim's data), in millimetres and points. Another program
-- keeps them; the client reads the layout with the smallest ID.
CREATE TABLE 凭证自定义格式 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    格式代号 NVARCHAR(20) NULL,
    格式名称 NVARCHAR(100) NULL,
    高 REAL NULL,
    宽 REAL NULL
)
GO
CREATE TABLE 凭证自定义格式线 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    格式ID INT NOT NULL,
    X1 REAL NULL,
    Y1 REAL NULL,
    X2 REAL NULL,
    Y2 REAL NULL,
    W INT NULL
)
GO
CREATE INDEX IX_凭证自定义格式线_格式ID ON 凭证自定义格式线 (格式ID)
GO
CREATE TABLE 凭证自定义格式文字 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    格式ID INT NOT NULL,
    内容 NVARCHAR(200) NULL,
    L REAL NULL,
    T REAL NULL,
    字体 NVARCHAR(50) NULL,
    字号 REAL NULL,
    粗体 BIT NULL
)
GO
CREATE INDEX IX_凭证自定义格式文字_格式ID ON 凭证自定义格式文字 (格式ID)
GO
CREATE TABLE 凭证自定义格式内容 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    格式ID INT NOT NULL,
    内容 NVARCHAR(50) NULL,
    L REAL NULL,
    T REAL NULL,
    W REAL NULL,
    行 INT NULL,
    字体 NVARCHAR(50) NULL,
    字号 REAL NULL,
    粗体 BIT NULL
)
GO
CREATE INDEX IX_凭证自定义格式内容_格式ID ON 凭证自定义格式内容 (格式ID)
GO
-- Document records: a number is given once (drafts without one yet are
-- allowed); the attachment templates every document of a name must carry
-- (kept by other programs and read here)
CREATE UNIQUE INDEX UX_XZ文件记录_编号 ON XZ文件记录 (编号) WHERE 编号 IS NOT NULL
GO
CREATE INDEX IX_XZ文件记录_文头 ON XZ文件记录 (文头, 年, 月, 流水号)
GO
CREATE TABLE XZ文件附件模板 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文件编号 NVARCHAR(20) NOT NULL,
    模板标题 NVARCHAR(200) NULL,
    模板文件类型 NVARCHAR(20) NULL,
    模板内容 VARBINARY(MAX) NULL
)
GO
CREATE INDEX IX_XZ文件附件模板_文件编号 ON XZ文件附件模板 (文件编号)
GO
CREATE INDEX IX_报销单审批_岗位代号 ON 报销单审批 (岗位代号, 审批日期)
GO
-- Expense allocation: the departments whose staff a post may name as the
-- claimant of a sheet, and the budget schemes whose accounts a department
-- category books budget expenses to.
CREATE TABLE 报销部门设置 (
    岗位编号 NVARCHAR(20) NOT NULL,
    部门编号 NVARCHAR(20) NOT NULL
)
GO
CREATE INDEX IX_报销部门设置_岗位编号 ON 报销部门设置 (岗位编号)
GO
CREATE TABLE 预算体系索引 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    体系编号 NVARCHAR(20) NULL,
    平行审批 INT NULL DEFAULT 0,
    预算控制 NVARCHAR(20) NULL,
    部门类别代号 NVARCHAR(20) NULL,
    起始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE TABLE 预算体系明细表 (
    体系ID INT NOT NULL,
    明细科目代号 NVARCHAR(50) NOT NULL,
    科目名称 NVARCHAR(200) NULL
)
GO
CREATE INDEX IX_预算体系明细表_体系ID ON 预算体系明细表 (体系ID)
GO
GO
-- The claim lists' line totals and first summaries, read from the index alone.
CREATE INDEX IX_报销单明细_报销单ID_摘要_金额 ON 报销单明细 (报销单ID, 摘要, 金额)
GO
-- The six claim lists test the first of these columns of the department's
-- claims and show the rest: the lists are read from the index alone.
CREATE INDEX IX_报销单表_部门代号_状态 ON 报销单表 (部门代号, 报批日期, 审批日期, 审批通过, 财务支付确认日期, 出纳退回, 作废日期,
    报销日期, 出纳退回日期, 报销单编号, 报销类型, 报销费用类别, 付款方式, CzyDH)
GO
-- Minor works: the projects, their categories, routes, approval rows and
-- files (kept by other programs; the approval window writes the answers,
-- the next step's row, the project's result and the files added at a step)
CREATE TABLE 零星工程立项记录 (
    立项编号 NVARCHAR(30) NOT NULL PRIMARY KEY,
    工程名称 NVARCHAR(200) NULL,
    工程地址 NVARCHAR(200) NULL,
    工程类别 NVARCHAR(50) NULL,
    对应管理处 NVARCHAR(20) NULL,
    对应部门 NVARCHAR(20) NULL,
    工程期限 NVARCHAR(50) NULL,
    工程介绍 NVARCHAR(MAX) NULL,
    业委会要求 NVARCHAR(MAX) NULL,
    申报人 NVARCHAR(50) NULL,
    申报日期 DATETIME NULL,
    急修项目 NVARCHAR(10) NULL,
    提交审批日期 DATETIME NULL,
    审批日期 DATETIME NULL,
    审批通过 BIT NULL,
    开工日期 DATETIME NULL,
    开工单生成日期 DATETIME NULL,
    确认日期 DATETIME NULL,
    确认单生成日期 DATETIME NULL,
    结算日期 DATETIME NULL,
    预算金额 DECIMAL(18, 2) NULL,
    结算金额 DECIMAL(18, 2) NULL
)
GO
CREATE TABLE 零星工程项目类别 (
    类别 NVARCHAR(50) NOT NULL PRIMARY KEY,
    平行 BIT NOT NULL DEFAULT 0
)
GO
CREATE TABLE 零星工程审批路径 (
    编号 NVARCHAR(30) NOT NULL,
    序 INT NOT NULL,
    部门 NVARCHAR(20) NULL,
    岗位 NVARCHAR(20) NULL,
    决策 BIT NULL
)
GO
CREATE INDEX IX_零星工程审批路径_编号 ON 零星工程审批路径 (编号, 序)
GO
CREATE TABLE 零星工程审批表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(30) NOT NULL,
    序 INT NULL,
    部门 NVARCHAR(20) NULL,
    岗位 NVARCHAR(20) NULL,
    决策 BIT NULL,
    审批人 NVARCHAR(50) NULL,
    审批人工号 NVARCHAR(20) NULL,
    审批日期 DATETIME NULL,
    同意 BIT NULL,
    审批意见 NVARCHAR(MAX) NULL
)
GO
CREATE INDEX IX_零星工程审批表_编号 ON 零星工程审批表 (编号, 审批日期)
GO
CREATE INDEX IX_零星工程审批表_岗位 ON 零星工程审批表 (岗位)
GO
CREATE TABLE 零星工程附件 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(30) NOT NULL,
    性质 NVARCHAR(20) NULL,
    附件名称 NVARCHAR(260) NULL,
    序 INT NULL,
    附件内容 VARBINARY(MAX) NULL
)
GO
CREATE INDEX IX_零星工程附件_编号 ON 零星工程附件 (编号)
GO
-- Payroll sheets: types, routes, approval rows, wage structures, lines and
-- their item amounts (sheets and lines come from the payroll program)
CREATE TABLE 工资单类型 (
    类型编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    类型名称 NVARCHAR(50) NULL
)
GO
CREATE TABLE 工资单 (
    工资单编号 NVARCHAR(30) NOT NULL PRIMARY KEY,
    工资单类别编号 NVARCHAR(20) NULL,
    发放日期 INT NULL,
    说明 NVARCHAR(MAX) NULL,
    审批日期 DATETIME NULL,
    审批通过 INT NULL
)
GO
CREATE TABLE 工资审批路径 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    工资单类别编号 NVARCHAR(20) NOT NULL,
    审批环节序号 INT NOT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL,
    起始日期 DATETIME NULL,
    终止日期 DATETIME NULL,
    备注 NVARCHAR(200) NULL
)
GO
CREATE TABLE 工资单审批 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    工资单编号 NVARCHAR(30) NOT NULL,
    审批环节 INT NULL,
    部门编号 NVARCHAR(20) NULL,
    岗位编号 NVARCHAR(20) NULL,
    审批人 NVARCHAR(50) NULL,
    审批日期 DATETIME NULL,
    审批意见 NVARCHAR(MAX) NULL,
    同意 INT NULL
)
GO
CREATE INDEX IX_工资单审批_工资单编号 ON 工资单审批 (工资单编号, 审批环节)
GO
CREATE TABLE 工资项目 (
    项目编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    项目名称 NVARCHAR(50) NULL
)
GO
CREATE TABLE 工资结构 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    结构编号 NVARCHAR(20) NULL,
    结构名称 NVARCHAR(50) NULL,
    工资类别编号 NVARCHAR(20) NULL
)
GO
CREATE TABLE 工资结构明细 (
    结构ID INT NOT NULL,
    项目编号 NVARCHAR(20) NULL,
    项目名称 NVARCHAR(50) NULL,
    发放日期 INT NULL,
    顺序 INT NULL,
    终止日期 DATETIME NULL,
    设置日期 DATETIME NULL
)
GO
CREATE INDEX IX_工资结构明细_结构ID ON 工资结构明细 (结构ID)
GO
CREATE TABLE 工资单明细 (
    明细ID INT IDENTITY(1,1) PRIMARY KEY,
    工资单编号 NVARCHAR(30) NOT NULL,
    工资结构 NVARCHAR(100) NULL,
    对应ID NVARCHAR(30) NULL,
    部门编号 NVARCHAR(20) NULL,
    岗位编号 NVARCHAR(20) NULL,
    员工编号 NVARCHAR(20) NULL,
    应发金额 DECIMAL(18, 2) NULL,
    实发金额 DECIMAL(18, 2) NULL,
    入卡金额 DECIMAL(18, 2) NULL,
    卡号 NVARCHAR(50) NULL,
    单位名称 NVARCHAR(100) NULL,
    对方账号 NVARCHAR(50) NULL,
    划账金额 DECIMAL(18, 2) NULL
)
GO
CREATE INDEX IX_工资单明细_工资单编号 ON 工资单明细 (工资单编号)
GO
CREATE TABLE 工资单项目明细 (
    明细ID INT NOT NULL,
    工资项目编号 NVARCHAR(20) NOT NULL,
    金额 DECIMAL(18, 2) NULL,
    计税项 BIT NULL,
    显示项 BIT NULL,
    扣项 BIT NULL,
    应发项 BIT NULL,
    参数项 BIT NULL
)
GO
CREATE INDEX IX_工资单项目明细_明细ID ON 工资单项目明细 (明细ID)
GO

-- Contracts: the contract records and their types, the two attachment
-- tables (合同信息附件 by the contract's id, 合同附件 by its number), the
-- performance plan's control nodes, the receipt plan beside the payment plan
-- above, the qualified suppliers by department and the receipts booked
-- against receipt plan rows. 流转通过 and 流转结束日期 are the countersigning
-- result, written together when countersigning ends.
CREATE TABLE 合同类型 (
    合同类型编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    合同类型 NVARCHAR(100) NULL,
    合同类别 NVARCHAR(50) NULL
)
GO
CREATE TABLE 合同信息 (
    id INT IDENTITY(1,1) PRIMARY KEY,
    合同编号 NVARCHAR(50) NOT NULL,
    合同名称 NVARCHAR(200) NULL,
    合同类型 NVARCHAR(20) NULL,
    对应部门 NVARCHAR(20) NULL,
    对方单位 NVARCHAR(200) NULL,
    是否是合格供方 BIT NULL,
    合格供方代码 NVARCHAR(50) NULL,
    对方开户行 NVARCHAR(200) NULL,
    对方帐号 NVARCHAR(100) NULL,
    签约人 NVARCHAR(50) NULL,
    对方签约人 NVARCHAR(50) NULL,
    合同金额 DECIMAL(18,2) NULL,
    合同起始日期 DATETIME NULL,
    合同签订日期 DATETIME NULL,
    合同生效日期 DATETIME NULL,
    合同期限 DECIMAL(18,2) NULL,
    字 NVARCHAR(10) NULL,
    合同终止日期 DATETIME NULL,
    合同中止日期 DATETIME NULL,
    合同状态 NVARCHAR(20) NULL,
    主要条款 NVARCHAR(MAX) NULL,
    流转通过 BIT NULL,
    流转结束日期 DATETIME NULL
)
GO
CREATE UNIQUE INDEX IX_合同信息_合同编号 ON 合同信息 (合同编号)
GO
CREATE TABLE 合同信息附件 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同ID INT NOT NULL,
    名称 NVARCHAR(200) NULL,
    附件 VARBINARY(MAX) NULL,
    类别 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_合同信息附件_合同ID ON 合同信息附件 (合同ID)
GO
CREATE TABLE 合同附件 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同编号 NVARCHAR(50) NULL,
    文件名 NVARCHAR(200) NULL,
    文件类型 NVARCHAR(20) NULL,
    附件 VARBINARY(MAX) NULL,
    updatedate DATETIME NULL,
    CzyDH NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_合同附件_合同编号 ON 合同附件 (合同编号)
GO
CREATE TABLE 合同履行计划表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同编号 NVARCHAR(50) NULL,
    阶段 NVARCHAR(200) NOT NULL,
    要求 NVARCHAR(MAX) NULL,
    时间节点 DATETIME NULL,
    完成情况 NVARCHAR(MAX) NULL,
    检查人 NVARCHAR(50) NULL,
    检查日期 DATETIME NULL
)
GO
CREATE INDEX IX_合同履行计划表_合同编号 ON 合同履行计划表 (合同编号)
GO
CREATE TABLE 合同收款计划表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同编号 NVARCHAR(50) NULL,
    收款日期 DATETIME NULL,
    收款金额 DECIMAL(18,2) NULL,
    余额 DECIMAL(18,2) NULL,
    收款条件 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_合同收款计划表_合同编号 ON 合同收款计划表 (合同编号)
GO
CREATE TABLE 合同收款记录 (
    合同收款计划ID INT NULL,
    科目代号 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_合同收款记录_合同收款计划ID ON 合同收款记录 (合同收款计划ID)
GO
CREATE TABLE 供方信息 (
    供应商编号 NVARCHAR(50) NOT NULL PRIMARY KEY,
    供应商名称 NVARCHAR(200) NULL,
    类别 NVARCHAR(20) NULL,
    结束日期 DATETIME NULL
)
GO
CREATE TABLE 供方对应部门 (
    供应商编号 NVARCHAR(50) NOT NULL,
    职能部门编号 NVARCHAR(20) NOT NULL
)
GO
CREATE INDEX IX_供方对应部门_职能部门编号 ON 供方对应部门 (职能部门编号)
GO

-- Budget plans: the approval rows of each plan (pending while 审核日期 is
-- empty), the approval route of each budget scheme by 环节序号, and the
-- shared result of the last plan comparison (sixteen columns, no key: rows
-- go in by position and are shown once each by DISTINCT).
CREATE TABLE 预算计划审批 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    计划编码 NVARCHAR(50) NOT NULL,
    环节序号 INT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL,
    审批记录 NVARCHAR(2000) NULL,
    是否通过 INT NULL DEFAULT 0,
    审核日期 DATETIME NULL,
    updatedate DATETIME NULL,
    czydh NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_预算计划审批_计划编码 ON 预算计划审批 (计划编码, 环节序号)
GO
CREATE INDEX IX_预算计划审批_岗位代号 ON 预算计划审批 (部门代号, 岗位代号, 审核日期)
GO
CREATE TABLE 预算审核路径设置 (
    体系ID INT NOT NULL,
    环节序号 INT NOT NULL,
    部门编号 NVARCHAR(20) NOT NULL,
    岗位编号 NVARCHAR(20) NOT NULL
)
GO
CREATE INDEX IX_预算审核路径设置_体系ID ON 预算审核路径设置 (体系ID, 环节序号)
GO
CREATE TABLE 预算比较结果表 (
    计划编号 NVARCHAR(50) NULL,
    科目代码 NVARCHAR(50) NULL,
    年度预算总额 DECIMAL(18,2) NULL,
    一月 DECIMAL(18,2) NULL,
    二月 DECIMAL(18,2) NULL,
    三月 DECIMAL(18,2) NULL,
    四月 DECIMAL(18,2) NULL,
    五月 DECIMAL(18,2) NULL,
    六月 DECIMAL(18,2) NULL,
    七月 DECIMAL(18,2) NULL,
    八月 DECIMAL(18,2) NULL,
    九月 DECIMAL(18,2) NULL,
    十月 DECIMAL(18,2) NULL,
    十一月 DECIMAL(18,2) NULL,
    十二月 DECIMAL(18,2) NULL,
    备注 NVARCHAR(200) NULL
)
GO
-- Budget adjustments: the route steps by 审批序号 (steps sharing a number
-- are taken by ID) and one approval row per step a request has reached,
-- pending while 审核日期 is empty.
CREATE TABLE 预算调整审批路径 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    审批路径编号 NVARCHAR(20) NOT NULL,
    审批序号 INT NOT NULL,
    部门编号 NVARCHAR(20) NOT NULL,
    岗位编号 NVARCHAR(20) NOT NULL
)
GO
CREATE INDEX IX_预算调整审批路径_审批路径编号 ON 预算调整审批路径 (审批路径编号, 审批序号)
GO
CREATE TABLE 预算调整审批 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    预算调整ID INT NOT NULL,
    审批路径编号 NVARCHAR(20) NULL,
    审批环节序号 INT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL,
    审批记录 NVARCHAR(2000) NULL,
    是否通过 INT NULL DEFAULT 0,
    审核日期 DATETIME NULL,
    审批人 NVARCHAR(50) NULL,
    备注 NVARCHAR(200) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_预算调整审批_预算调整ID ON 预算调整审批 (预算调整ID, 审批环节序号)
GO
CREATE INDEX IX_预算调整审批_岗位代号 ON 预算调整审批 (岗位代号, 审核日期)
GO
-- Objective data: raw-data definitions, items with formulas, collection records
CREATE TABLE KG客观数据设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    K编号 NVARCHAR(20) NOT NULL,
    K名称 NVARCHAR(200) NULL,
    对象类别 NVARCHAR(20) NULL,
    流水号 INT NULL,
    运算公式 NVARCHAR(2000) NULL,
    默认值 NVARCHAR(50) NULL,
    数据格式 NVARCHAR(50) NULL,
    采集部门 NVARCHAR(200) NULL,
    开始日期 DATETIME NULL,
    终止日期 DATETIME NULL,
    共用数据 INT NULL
)
GO
CREATE UNIQUE INDEX UX_KG客观数据设置_K编号 ON KG客观数据设置 (K编号)
GO
CREATE TABLE KG原始数据设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    Y编号 NVARCHAR(20) NOT NULL,
    Y名称 NVARCHAR(200) NULL,
    Select语句 NVARCHAR(4000) NULL,
    Where语句 NVARCHAR(4000) NULL,
    Group语句 NVARCHAR(4000) NULL,
    对象编号字段 NVARCHAR(100) NULL,
    对象名称字段 NVARCHAR(100) NULL,
    数据字段 NVARCHAR(100) NULL,
    默认值 NVARCHAR(50) NULL,
    参数数据格式 NVARCHAR(50) NULL,
    K编号 NVARCHAR(20) NULL,
    流水号 INT NULL,
    CzyDH NVARCHAR(20) NULL,
    UpdateDate DATETIME NULL
)
GO
CREATE UNIQUE INDEX UX_KG原始数据设置_Y编号 ON KG原始数据设置 (Y编号)
GO
CREATE INDEX IX_KG原始数据设置_K编号 ON KG原始数据设置 (K编号)
GO
CREATE TABLE KG客观数据记录 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    客观数据记录编号 NVARCHAR(20) NOT NULL,
    K编号 NVARCHAR(20) NULL,
    对象类别 NVARCHAR(20) NULL,
    考评开始日期 DATETIME NULL,
    考评结束日期 DATETIME NULL,
    采集日期 DATETIME NULL,
    采集人 NVARCHAR(20) NULL,
    流水号 INT NULL
)
GO
CREATE UNIQUE INDEX UX_KG客观数据记录_客观数据记录编号 ON KG客观数据记录 (客观数据记录编号)
GO
CREATE INDEX IX_KG客观数据记录_K编号 ON KG客观数据记录 (K编号)
GO
CREATE TABLE KG客观数据明细 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    客观数据记录编号 NVARCHAR(20) NOT NULL,
    对象编号 NVARCHAR(100) NULL,
    对象名称 NVARCHAR(200) NULL,
    原始数据 NVARCHAR(4000) NULL,
    客观数据 NVARCHAR(100) NULL
)
GO
CREATE INDEX IX_KG客观数据明细_客观数据记录编号 ON KG客观数据明细 (客观数据记录编号)
GO
-- Company files and work logs
CREATE TABLE 公司文件信息 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(50) NOT NULL,
    文件类别 NVARCHAR(100) NOT NULL,
    文件名称 NVARCHAR(200) NOT NULL,
    摘要 NVARCHAR(1000) NULL,
    关键字 NVARCHAR(200) NULL,
    文件级别 INT NULL,
    上传人工号 NVARCHAR(20) NULL,
    上传日期 DATETIME NULL,
    文件下载 BIT NULL,
    文件 VARBINARY(MAX) NULL,
    附件后缀 NVARCHAR(260) NULL
)
GO
CREATE UNIQUE INDEX UX_公司文件信息_编号 ON 公司文件信息 (编号)
GO
CREATE TABLE office工作日志 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    日期 DATETIME NOT NULL,
    操作员工号 NVARCHAR(20) NOT NULL,
    天气 NVARCHAR(50) NULL,
    温度 NVARCHAR(50) NULL,
    自查情况 NVARCHAR(MAX) NULL,
    自查时间 NVARCHAR(10) NULL,
    自查时间点 NVARCHAR(8) NULL,
    整改情况 NVARCHAR(MAX) NULL,
    复查时间 NVARCHAR(10) NULL,
    复查人 NVARCHAR(20) NULL,
    部门 NVARCHAR(20) NULL,
    岗位 NVARCHAR(20) NULL,
    备注 NVARCHAR(500) NULL,
    提交日期 DATETIME NULL,
    审批内容 NVARCHAR(1000) NULL,
    通过 INT NULL,
    流转结束日期 NVARCHAR(19) NULL
)
GO
CREATE UNIQUE INDEX UX_office工作日志_操作员工号_日期 ON office工作日志 (操作员工号, 日期)
GO
CREATE TABLE 工作日志审批路径 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    路径代号 NVARCHAR(20) NULL,
    单级流转 BIT NULL,
    部门类别代号 NVARCHAR(20) NULL
)
GO
CREATE TABLE 工作日志审批路径详细 (
    路径ID INT NOT NULL,
    审批环节序号 INT NOT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_工作日志审批路径详细_路径ID ON 工作日志审批路径详细 (路径ID)
GO
CREATE TABLE 工作日志流转情况 (
    Uniqueid INT IDENTITY(1,1) PRIMARY KEY,
    日志ID INT NOT NULL,
    环节序号 INT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL,
    审批内容 NVARCHAR(1000) NULL,
    同意 INT NULL,
    审批日期 NVARCHAR(19) NULL,
    审批人 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_工作日志流转情况_日志ID ON 工作日志流转情况 (日志ID)
GO
CREATE TABLE 工作日志查看关系 (
    查看人岗位代号 NVARCHAR(20) NULL,
    查看人工号 NVARCHAR(20) NULL,
    被查看人岗位代号 NVARCHAR(20) NULL,
    被查看人工号 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_工作日志查看关系_查看人岗位代号 ON 工作日志查看关系 (查看人岗位代号)
GO
-- Attendance and personal planner
CREATE TABLE 留言板 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    工号 NVARCHAR(20) NOT NULL,
    日期 DATETIME NOT NULL,
    开始时间 NVARCHAR(5) NOT NULL,
    结束时间 NVARCHAR(5) NULL,
    事由 NVARCHAR(500) NULL,
    标志 INT NOT NULL,
    留言 INT NOT NULL
)
GO
CREATE INDEX IX_留言板_工号 ON 留言板 (工号)
GO
CREATE TABLE 员工考勤部门设置 (
    员工编号 NVARCHAR(20) NOT NULL,
    常日班 INT NULL,
    设置日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE TABLE 常日班上下班时间设置 (
    上班时间 DATETIME NULL,
    下班时间 DATETIME NULL
)
GO
CREATE TABLE 员工工作时间表 (
    工号 NVARCHAR(20) NOT NULL,
    日期 NVARCHAR(8) NOT NULL,
    上班时间 NVARCHAR(14) NULL,
    下班时间 NVARCHAR(14) NULL,
    班次代号 NVARCHAR(20) NULL,
    休假 INT NULL
)
GO
CREATE INDEX IX_员工工作时间表_工号 ON 员工工作时间表 (工号)
GO
CREATE TABLE 年度假期设置 (
    年月 INT NOT NULL,
    日期 INT NOT NULL,
    类型 NVARCHAR(20) NULL
)
GO
CREATE TABLE 考勤机数据 (
    CodeNo NVARCHAR(20) NOT NULL,
    时间 DATETIME NOT NULL,
    考勤机编号 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_考勤机数据_CodeNo ON 考勤机数据 (CodeNo)
GO
CREATE TABLE 考勤机对应部门设置 (
    考勤机编号 NVARCHAR(20) NOT NULL,
    安装地点 NVARCHAR(100) NULL,
    终止日期 DATETIME NULL
)
GO
CREATE TABLE 考勤类别 (
    考勤类别编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    类别 NVARCHAR(50) NULL,
    扣减 INT NULL,
    调休单 INT NULL
)
GO
CREATE TABLE 考勤项目 (
    考勤项目编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    考勤项目 NVARCHAR(50) NOT NULL,
    考勤类别 NVARCHAR(20) NULL,
    考勤方式 NVARCHAR(20) NULL
)
GO
CREATE TABLE 考勤机数据匹配信息 (
    id INT IDENTITY(1,1) PRIMARY KEY,
    工号 NVARCHAR(20) NOT NULL,
    考勤日期 DATETIME NOT NULL,
    实际上班 DATETIME NULL,
    实际下班 DATETIME NULL,
    匹配情况 NVARCHAR(500) NULL
)
GO
CREATE TABLE 考勤机数据匹配信息详细 (
    匹配ID INT NOT NULL,
    考勤项目代号 NVARCHAR(20) NULL,
    数量 DECIMAL(18,2) NULL,
    情况说明 NVARCHAR(500) NULL
)
GO
-- Fee statistics: a unit's house-nature history, and the indexes the
-- receipt statistics read the bills by
CREATE TABLE WYXZ_GG (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    s_ID INT NULL,
    wenhao NVARCHAR(50) NULL,
    GG_GGRQ DATETIME NULL,
    fwxz_ID INT NULL,
    fwxz_dh NVARCHAR(20) NULL,
    GG_SM NVARCHAR(100) NULL,
    czy_ID NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_WYXZ_GG_s_ID ON WYXZ_GG (s_ID)
GO
CREATE INDEX IX_WYZJ_ZJ_SKRQ ON WYZJ (ZJ_SKRQ)
GO
CREATE INDEX IX_WYZJ_ZJ_LX_ZJ_CNY ON WYZJ (ZJ_LX, ZJ_CNY)
GO
GO

-- Evaluation set-up, scorers and sheets: the evaluation systems with their
-- evaluated objects, items (with the scorer groups' weights and switches),
-- item standards and result grade bands; the scorer rows and regions of an
-- item; the sheets of a run with their items, score rows and the scorers'
-- opinions; and the category lists the set-up windows read. Keys are given
-- by the database; nothing cascades. A sheet's number is unique.
CREATE TABLE 员工工号编码规则名称 (
    类别码 NVARCHAR(20) NOT NULL PRIMARY KEY,
    编码类别名称 NVARCHAR(50) NULL
)
GO
CREATE TABLE 员工类别 (
    类别码 NVARCHAR(20) NOT NULL PRIMARY KEY,
    类别名称 NVARCHAR(50) NULL
)
GO
CREATE TABLE 供方类别 (
    供方类别编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    类别名称 NVARCHAR(100) NULL
)
GO
CREATE TABLE 考评体系标识 (
    标识ID INT IDENTITY(1,1) PRIMARY KEY,
    体系编号 NVARCHAR(50) NOT NULL,
    体系名称 NVARCHAR(200) NOT NULL,
    类型 NVARCHAR(20) NULL,
    被考核岗位类别代号 NVARCHAR(500) NULL,
    启用日期 DATETIME NULL,
    考评负责部门代号 NVARCHAR(20) NULL,
    考评岗位代号 NVARCHAR(20) NULL,
    考评周期要求 NVARCHAR(MAX) NULL,
    备注 NVARCHAR(500) NULL,
    终止日期 DATETIME NULL,
    czydh NVARCHAR(20) NULL,
    Updatedate DATETIME NULL
)
GO
CREATE INDEX IX_考评体系标识_考评岗位代号 ON 考评体系标识 (考评岗位代号)
GO
CREATE INDEX IX_考评体系标识_体系编号 ON 考评体系标识 (体系编号)
GO
CREATE TABLE 考评对象设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    体系ID INT NOT NULL,
    对象编号 NVARCHAR(200) NOT NULL,
    对象名称 NVARCHAR(200) NULL,
    开始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_考评对象设置_体系ID ON 考评对象设置 (体系ID)
GO
CREATE TABLE 考评项目 (
    项目ID INT IDENTITY(1,1) PRIMARY KEY,
    标识ID INT NOT NULL,
    项目编号 NVARCHAR(50) NOT NULL,
    项目名称 NVARCHAR(200) NOT NULL,
    数据类型 NVARCHAR(20) NULL,
    数据名称代号 NVARCHAR(250) NULL,
    标准描述 NVARCHAR(MAX) NULL,
    权重 FLOAT NULL,
    备注 NVARCHAR(500) NULL,
    直接打分 BIT NULL,
    等级分值 BIT NULL,
    满分值 NVARCHAR(50) NULL,
    有小结 BIT NULL,
    上评 FLOAT NULL DEFAULT 0,
    下评 FLOAT NULL DEFAULT 0,
    独评 FLOAT NULL DEFAULT 0,
    互评 FLOAT NULL DEFAULT 0,
    自评 FLOAT NULL DEFAULT 0,
    有互评 BIT NULL,
    有自评 BIT NULL,
    本部门互评 BIT NULL,
    上评权重组成 NVARCHAR(100) NULL,
    下评权重组成 NVARCHAR(100) NULL,
    czydh NVARCHAR(20) NULL,
    Updatedate DATETIME NULL
)
GO
CREATE INDEX IX_考评项目_标识ID ON 考评项目 (标识ID)
GO
CREATE TABLE 项目考评标准 (
    标准ID INT IDENTITY(1,1) PRIMARY KEY,
    项目ID INT NOT NULL,
    等级 NVARCHAR(50) NULL,
    分值 FLOAT NULL,
    大于等于 FLOAT NULL,
    小于 FLOAT NULL,
    序 INT NULL,
    备注 NVARCHAR(500) NULL,
    czydh NVARCHAR(20) NULL,
    Updatedate DATETIME NULL
)
GO
CREATE INDEX IX_项目考评标准_项目ID ON 项目考评标准 (项目ID)
GO
CREATE TABLE 考评结果评判标准 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    体系标识ID INT NOT NULL,
    排序 FLOAT NULL,
    等级 NVARCHAR(50) NULL,
    大于等于 FLOAT NULL,
    小于 FLOAT NULL,
    备注 NVARCHAR(500) NULL,
    czydh NVARCHAR(20) NULL,
    Updatedate DATETIME NULL
)
GO
CREATE INDEX IX_考评结果评判标准_体系标识ID ON 考评结果评判标准 (体系标识ID)
GO
CREATE TABLE 项目考评打分部门或岗位 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    项目ID INT NOT NULL,
    组别 NVARCHAR(10) NOT NULL,
    对象选择 NVARCHAR(20) NULL,
    考评打分部门代号 NVARCHAR(20) NULL,
    考评打分岗位代号 NVARCHAR(20) NULL,
    权重 FLOAT NULL,
    对象组ID INT NULL,
    对象 NVARCHAR(MAX) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_项目考评打分部门或岗位_项目ID ON 项目考评打分部门或岗位 (项目ID, 组别)
GO
CREATE TABLE 考评项目区域对象 (
    对象ID INT IDENTITY(1,1) PRIMARY KEY,
    项目ID INT NOT NULL,
    对象 NVARCHAR(MAX) NULL,
    流水号 INT NULL
)
GO
CREATE INDEX IX_考评项目区域对象_项目ID ON 考评项目区域对象 (项目ID, 流水号)
GO
CREATE TABLE 考评表索引 (
    考评表ID INT IDENTITY(1,1) PRIMARY KEY,
    标识ID INT NOT NULL,
    体系编号 NVARCHAR(50) NULL,
    考评表编号 NVARCHAR(80) NOT NULL,
    流水号 INT NULL,
    考评类型 NVARCHAR(20) NULL,
    考评对象编号 NVARCHAR(200) NULL,
    考评对象 NVARCHAR(300) NULL,
    考评表名称 NVARCHAR(200) NULL,
    考评起始日期 DATETIME NULL,
    考评终止日期 DATETIME NULL,
    考评日期 DATETIME NULL,
    考评负责部门代号 NVARCHAR(20) NULL,
    考评负责岗位代号 NVARCHAR(20) NULL,
    考评小结岗位 NVARCHAR(20) NULL,
    CzyDH NVARCHAR(20) NULL,
    updatedate DATETIME NULL,
    考评结束 BIT NULL DEFAULT 0,
    考评分值 FLOAT NULL,
    考评结果 NVARCHAR(50) NULL,
    考评小结提交日期 DATETIME NULL,
    排序 INT NULL
)
GO
CREATE UNIQUE INDEX UX_考评表索引_考评表编号 ON 考评表索引 (考评表编号)
GO
CREATE INDEX IX_考评表索引_标识ID ON 考评表索引 (标识ID, 考评起始日期, 考评终止日期)
GO
CREATE INDEX IX_考评表索引_考评小结岗位 ON 考评表索引 (考评小结岗位)
GO
CREATE TABLE 考评表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    考评表索引ID INT NOT NULL,
    项目编号 NVARCHAR(50) NULL,
    项目名称 NVARCHAR(200) NULL,
    数据类型 NVARCHAR(20) NULL,
    数据名称代号 NVARCHAR(250) NULL,
    标准描述 NVARCHAR(MAX) NULL,
    直接打分 BIT NULL,
    等级分值 BIT NULL,
    权重 FLOAT NULL,
    上评 FLOAT NULL,
    下评 FLOAT NULL,
    独评 FLOAT NULL,
    互评 FLOAT NULL,
    自评 FLOAT NULL,
    满分值 NVARCHAR(50) NULL,
    上评权重组成 NVARCHAR(100) NULL,
    下评权重组成 NVARCHAR(100) NULL,
    有互评 BIT NULL,
    本部门互评 BIT NULL,
    有自评 BIT NULL,
    有小结 BIT NULL,
    czydh NVARCHAR(20) NULL,
    updatedate DATETIME NULL,
    考评数据 FLOAT NULL,
    分值 FLOAT NULL,
    小结 NVARCHAR(MAX) NULL,
    等级 NVARCHAR(50) NULL,
    备注 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_考评表_考评表索引ID ON 考评表 (考评表索引ID, 项目编号)
GO
CREATE TABLE 考评打分表 (
    打分表ID INT IDENTITY(1,1) PRIMARY KEY,
    考评表ID INT NOT NULL,
    考评索引ID INT NOT NULL,
    部门编号 NVARCHAR(20) NULL,
    岗位编号 NVARCHAR(20) NULL,
    考评对象编号 NVARCHAR(200) NULL,
    考评对象 NVARCHAR(300) NULL,
    项目ID INT NULL,
    项目编号 NVARCHAR(50) NULL,
    项目名称 NVARCHAR(200) NULL,
    标准描述 NVARCHAR(MAX) NULL,
    直接打分 BIT NULL,
    等级分值 BIT NULL,
    组别 NVARCHAR(10) NULL,
    对象选择 NVARCHAR(20) NULL,
    权重 FLOAT NULL,
    组别权重 FLOAT NULL,
    区域权重 FLOAT NULL,
    考评表名称 NVARCHAR(200) NULL,
    分值 FLOAT NULL,
    等级 NVARCHAR(50) NULL,
    已打分 BIT NULL DEFAULT 0,
    打分说明 NVARCHAR(MAX) NULL,
    改进措施 NVARCHAR(MAX) NULL,
    czydh NVARCHAR(20) NULL,
    Updatedate DATETIME NULL
)
GO
CREATE INDEX IX_考评打分表_考评表ID ON 考评打分表 (考评表ID)
GO
CREATE INDEX IX_考评打分表_考评索引ID ON 考评打分表 (考评索引ID, 部门编号, 岗位编号)
GO
CREATE TABLE 考评意见 (
    考评表索引ID INT NOT NULL,
    部门编号 NVARCHAR(20) NULL,
    岗位编号 NVARCHAR(20) NULL,
    评分人 NVARCHAR(50) NULL,
    考评意见 NVARCHAR(MAX) NULL
)
GO
CREATE INDEX IX_考评意见_考评表索引ID ON 考评意见 (考评表索引ID, 岗位编号)
GO
-- Type-coded sign-offs: their household line with the old and new fee
-- standards, the type list, the numbering rule, the operator routes by type,
-- the operators and the estates open to each
CREATE TABLE 签报业主表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    签报文号 NVARCHAR(50) NOT NULL,
    s_ID INT NULL,
    原业户 NVARCHAR(100) NULL,
    新业户 NVARCHAR(100) NULL,
    联系电话 NVARCHAR(100) NULL,
    工作单位 NVARCHAR(200) NULL,
    身份证 NVARCHAR(50) NULL,
    购房日期 DATETIME NULL,
    进户日期 DATETIME NULL,
    起收日期 DATETIME NULL,
    迁出日期 DATETIME NULL,
    原房屋性质 NVARCHAR(130) NULL,
    新房屋性质 NVARCHAR(130) NULL,
    变更日期 DATETIME NULL
)
GO
CREATE INDEX IX_签报业主表_签报文号 ON 签报业主表 (签报文号)
GO
CREATE TABLE 签报原收费标准情况表 (
    签报业主表ID INT NOT NULL,
    费用项目代号 NVARCHAR(20) NULL,
    费用项目名称 NVARCHAR(100) NULL,
    标准金额 DECIMAL(18,4) NULL,
    实收金额 DECIMAL(18,4) NULL,
    起收日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_签报原收费标准情况表_签报业主表ID ON 签报原收费标准情况表 (签报业主表ID)
GO
CREATE TABLE 签报新收费标准情况表 (
    签报业主表ID INT NOT NULL,
    费用项目代号 NVARCHAR(20) NULL,
    费用项目名称 NVARCHAR(100) NULL,
    标准金额 DECIMAL(18,4) NULL,
    实收金额 DECIMAL(18,4) NULL,
    调整日期 DATETIME NULL,
    说明 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_签报新收费标准情况表_签报业主表ID ON 签报新收费标准情况表 (签报业主表ID)
GO
CREATE TABLE 签报类型列表 (
    类型代号 NVARCHAR(3) NOT NULL PRIMARY KEY,
    类型名称 NVARCHAR(50) NULL
)
GO
CREATE TABLE 签报文号规则 (
    流水号位数 INT NULL
)
GO
CREATE TABLE 签报流转列表 (
    签报类型代号 NVARCHAR(3) NOT NULL,
    顺序 INT NULL,
    用户代号 NVARCHAR(20) NULL,
    用户名 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_签报流转列表_签报类型代号 ON 签报流转列表 (签报类型代号)
GO
CREATE TABLE 用户 (
    用户代号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    用户名 NVARCHAR(50) NULL,
    管理员 BIT NULL
)
GO
CREATE TABLE 操作员小区对照表 (
    czyid NVARCHAR(20) NOT NULL,
    gyddh NVARCHAR(20) NOT NULL
)
GO
CREATE INDEX IX_操作员小区对照表_czyid ON 操作员小区对照表 (czyid)
GO
GO
